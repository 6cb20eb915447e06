#pragma once
// The ambient life of a map: the components of the entities the ambience spawns and moves, and
// the two resources its systems share.
#include "engine/core/entity.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace orv::ambience {

// The current map's ambient set is up (the spawner's gate).
struct Spawned {
  bool up = false;
};

// The fortress weather clock: drawn again at `next_switch` (elapsed seconds); 0 clear, 1 rain,
// 2 mist.
struct BrenniskWeather {
  float next_switch = 0.0f;
  std::uint8_t mode = 0;
};

// One sandstorm layer (a child of the camera).
struct Sand {
  glm::vec2 uv_repeat{1.0f};
  float speed = 0.0f;       // texture scroll rate
  glm::vec2 offset{0.0f};   // current scroll, kept in 0..1
  bool second = false;      // the fine layer: its repeats follow the window's height
};

// One raindrop; `world` is the world folder it was made for (its kind).
struct Drop {
  glm::vec3 velocity{0.0f};  // units per second
  std::uint32_t world = 0;
};

// One splash on the ground where a drop landed.
struct Splash {
  float life = 20.0f;  // frames of 1/25 s left
  float size = 1.0f;
  float width = 1.0f;  // pixel width of its texture
};

// One flock member.
struct Bird {
  glm::vec2 velocity{0.0f};
  float lift = 0.0f;
  float height = 0.0f;
  float cruise = 0.0f;
  glm::vec2 aim{0.0f};
  float heading = 0.0f;  // radians, direction (cos, sin)
  float climb = 0.0f;
  float speed = 1.0f;
  float phase = 0.0f;
  std::uint8_t state = 0;  // 0 cruising, 1 swooping down, 2 climbing back
  std::uint8_t kind = 0;   // 0 bird or crow, 1 bat, 2 hovering
  bool grounded = false;
};

struct RavenDiving {
  float speed = 0.0f;         // units per frame
  float acceleration = 0.0f;  // units per frame per frame
  float frames = 0.0f;
};
struct RavenPullOut {
  float speed = 0.0f;
};
struct RavenBursting {
  float frames = 0.0f;
  std::uint32_t first_bone = 0;
};

// One ambient raven following its owner.
struct Raven {
  enum class State : std::uint8_t { Follow, Dive, PullOut, Burst };
  State state = State::Follow;
  RavenDiving dive;
  RavenPullOut pull_out;
  RavenBursting burst;
  engine::Entity target{};
  engine::Entity owner{};
  glm::vec3 velocity{0.0f};  // local, units per frame: y along the body (negative forward), z up
  float pitch = 0.0f;        // degrees, negative climbs
  float yaw = 0.0f;          // degrees, 0 faces -y
  bool perched = false;
  bool held = false;
};

// The sea monster of Nethrine.
struct Zavadod {
  float heading = 0.0f;  // degrees
  float turn = 0.0f;     // degrees per 1/25 s
  float speed = 0.0f;    // units per 1/25 s
  float life = 0.0f;     // 1/25 s frames left
  float pitch = 0.0f;    // degrees
  bool fading = false;
};

// The glow quad of a guardian figure.
struct Halo {};

// One enhanced aurora curtain: its centre and the ground there.
struct AuroraLayer {
  float x = 0.0f;
  float y = 0.0f;
  float ground = 0.0f;
};

// The guardian figure flying around a wearer of the Voravaze Zuzav.
struct Pet {
  engine::Entity owner{};
  engine::Entity halo{};
  float heading = 0.0f;      // radians about the vertical
  glm::vec3 velocity{0.0f};  // local, units per 1/25 s: y = -forward speed, z = climb
  std::uint16_t item = 0;
};

// The mount model under a rider.
struct Mount {
  engine::Entity owner{};
  std::uint16_t index = 0;
  std::uint8_t kind = 0;
};

}  // namespace orv::ambience
