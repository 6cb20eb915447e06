#pragma once
// Least form of the exploding arrow's blast message: the arrow flight writes it; the blast's look
// joins with the effect systems.
#include <glm/vec3.hpp>

namespace orv::effects {

// Where an exploding arrow's blast is shown: a map point (x, y, height).
struct Bomb {
  glm::vec3 at{0.0f};
};

}  // namespace orv::effects
