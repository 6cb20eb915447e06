#pragma once
// Torch embers: about twelve a second per torch near the hero, drifting along the torch's facing,
// rising and flickering through a four-frame strip in one of six warm tints.
namespace engine {
class World;
}

namespace orv::fire {

void spawn_embers(engine::World& world);
void animate_embers(engine::World& world);

}  // namespace orv::fire
