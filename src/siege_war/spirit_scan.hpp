#pragma once
// The scan request a spirit ribbon sends; the Grim Wraith's cast watch reads it.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

namespace orv::siege_war {

// A spirit of `owner` passes `point` and asks what stands there.
struct SpiritScan {
  engine::Entity owner{};
  glm::vec3 point{0.0f};
};

}  // namespace orv::siege_war
