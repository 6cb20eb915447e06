#pragma once
// The message a falling medal writes where it lands (the item drops write it, the effects answer
// it with two ground-shock models).
#include <glm/vec3.hpp>

namespace orv::effects {

// A medal dropped on the ground lands at `at` (map frame: ground x, ground y, height); the effect
// reads only x and y and finds the ground itself.
struct MedalLands {
  glm::vec3 at{0.0f};
};

}  // namespace orv::effects
