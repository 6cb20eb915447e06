#pragma once
// ORV_MAP: shows that map locally once the world has been up a moment and puts the hero on it
// (ORV_GOTO's spot, else tile 128,128). Nothing goes to the server; while it is on, the hero's
// walking sends no steps (dev::DevMap).
#include "engine/core/world.hpp"

namespace orv::dev {

void switch_map_locally(engine::World& world);

}  // namespace orv::dev
