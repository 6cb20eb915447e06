#pragma once
// Motion helpers other modules run every frame: steering a flying effect toward its target, and
// the point on its owner's posed model where a character's raven flies.
#include "assets/models/animated.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orv::assets {

// Turns `current` toward `target` (degrees, target in 0..360) by at most 10 degrees the short way.
float turn_toward(float current, float target);

// The steered part of a flying effect's record.
struct SteeredState {
  glm::vec3 position{0.0f};
  float pitch = 0.0f;    // degrees about x
  float heading = 0.0f;  // degrees about z
  glm::vec2 wobble{0.0f};  // pitch and heading parts
  glm::vec3 target{0.0f};
};

// One steering step: turn toward the (new) target by at most 10 degrees per axis, add a wobble
// from the caller's a and b, and keep the effect between base + 100 and base + 400 in height.
void face_towards_target(SteeredState& state, std::optional<glm::vec3> new_target, int a, int b, float base_height);

// A worn-gear slot as the raven reads it.
struct WornSlot {
  std::int8_t presence = -1;  // -1: empty
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t state = 0;  // 2: the slot does not count
};

struct RavenOwner {
  engine::Entity entity;
  std::array<WornSlot, 2> slots{};
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
};

struct RavenPose {
  engine::Transform transform;  // the owner's, unchanged
  engine::Entity owner;
  glm::vec3 point{0.0f};
  bool second_slot = false;
  bool on_marked_tile = false;  // bit 0 of the owner's tile attribute
};

// Where the owner's raven flies, or nothing when the owner has none. `attributes` is the map's
// 256 x 256 tile attribute grid (index x + 256 y); a short grid counts as unmarked.
std::optional<RavenPose> raven_follow_pose(const RavenOwner& owner, const engine::Transform& transform,
                                           const Animated& model, std::span<const std::uint8_t> attributes);

}  // namespace orv::assets
