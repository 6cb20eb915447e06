#pragma once
// The helper's test presets (ORV_HELPER_MODE, ORV_HELPER_ROAM, ORV_HELPER_SAVE and the others of
// a test run) change what the helper does for the player, so they apply only while the game
// server is this computer (dev_core/acts_here.hpp).
#include "engine/core/world.hpp"

namespace orv::helper_ui {

// True when no preset is set, or the server is this computer; else false, the first preset set
// named in the refusal line.
bool presets_act_here(const engine::World& world);

}  // namespace orv::helper_ui
