#pragma once
// ORV_TYPE: a fixed text typed into whatever has the keyboard focus, one character every 0.15 s
// from 2 s on. "|" presses Enter (let go in the next frame), a tab Tab, "~" pauses one step and
// "\~" types "~". Every character comes on the physical key A; nothing but Enter is let go.
#include "engine/core/world.hpp"

namespace orv::dev {

void type_from_env(engine::World& world);

}  // namespace orv::dev
