#pragma once
// The drifting leaves of a map: they fly by their velocity, spin (or face the camera), wander
// sideways, and reappear around the hero once they sink into the ground or drift too far away.
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class World;
}

namespace orv::ambience {

// On each leaf entity (the spawner makes them), beside its Transform.
struct Leaf {
  glm::vec3 velocity{0.0f};  // world units per second
  glm::vec3 spin{0.0f};      // radians per second about x, y and z
  bool flat = false;         // always faces the camera
};

// One step of the leaves' random numbers (xorshift32); a state of 0 starts at 12345. Gives a
// draw in [0, 1) in steps of 1/10000.
float leaf_draw(std::uint32_t& state);

// Per frame. Needs the map (TerrainMap with its heights) and the hero; does nothing without either.
void drift_leaves(engine::World& world);

}  // namespace orv::ambience
