#pragma once
// The camera-facing families that dim through eleven prepared shades as they burn out: pyre
// blazes (rising, drifting tongues of fire) and sparkler sparks (small, quick, jittering).
namespace engine {
class World;
}

namespace orv::fire {

void spawn_blazes(engine::World& world);
void animate_blazes(engine::World& world);
void spawn_sparks(engine::World& world);
void animate_sparks(engine::World& world);

}  // namespace orv::fire
