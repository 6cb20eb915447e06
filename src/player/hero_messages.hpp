#pragma once
// The game server's answers about the hero: step echoes with the echo-delay report, refused tiles,
// pushes and teleports, the world entry and respawns, deaths that cancel awaited moves, the class
// step and the castle's gate.
#include "engine/core/world.hpp"

namespace orv::player {

void hero_messages(engine::World& world);

}  // namespace orv::player
