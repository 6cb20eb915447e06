#pragma once
// ORV_TYPE: a fixed text typed into whatever has the keyboard focus, one character every 0.15 s
// from 2 s on. "|" presses Enter, a tab Tab, "~" pauses one step and "\~" types "~". Every key it
// presses is let go in the next frame.
#include "engine/core/world.hpp"

namespace orv::dev {

void type_from_env(engine::World& world);

}  // namespace orv::dev
