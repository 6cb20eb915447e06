#pragma once
// The exploding arrow's blast message: the arrow flight writes it, the effects plugin turns each
// one into an explosion at its point.
#include <glm/vec3.hpp>

namespace orv::effects {

// Where an exploding arrow's blast is shown: a map point (x, y, height).
struct Bomb {
  glm::vec3 at{0.0f};
};

}  // namespace orv::effects
