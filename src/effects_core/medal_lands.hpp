#pragma once
// Least form: the message a falling medal writes where it lands; the effect that answers it
// joins the effects module.
#include <glm/vec3.hpp>

namespace orv::effects {

// A medal dropped on the ground lands at `at` (map frame: ground x, ground y, height).
struct MedalLands {
  glm::vec3 at{0.0f};
};

}  // namespace orv::effects
