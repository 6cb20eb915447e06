#pragma once
// The one-shot effect messages other subsystems write; the effects plugin registers them and its
// event effect systems answer each.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>

namespace orv::effects {

// A drifting white glow circling a point.
struct Flare {
  glm::vec3 point{0.0f};
};

// A shot falling from 800 units up onto a tile; side 62, 183 or another value picks where from.
struct TankerShot {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t side = 0;
};

// The Persona monster starts its spirit attack.
struct PersonaSpirits {
  engine::Entity monster{};
};

// A flame at a map point, heading `angle` degrees about the vertical.
struct MapFlame {
  glm::vec3 position{0.0f};
  float angle = 0.0f;
};

// A puff of smoke on the ground at (x, y); `shake` also jolts the camera.
struct CastleSmoke {
  float x = 0.0f;
  float y = 0.0f;
  std::uint32_t value = 0;
  bool shake = false;
};

// A slowly turning cloud in the air at a point, in a colour.
struct Mist {
  glm::vec3 point{0.0f};
  glm::vec3 colour{1.0f};
};

}  // namespace orv::effects
