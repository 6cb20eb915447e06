#pragma once
// Brazier flames: one steady glow per brazier and a column of flame quads, 25 a second, that fade
// in, rise, spin, shrink and fade out; all children of the brazier, facing the camera.
namespace engine {
class World;
}

namespace orv::fire {

void spawn_flames(engine::World& world);
void animate_flames(engine::World& world);

}  // namespace orv::fire
