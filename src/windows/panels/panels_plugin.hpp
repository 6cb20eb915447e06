#pragma once
// The systems of the windows' panels, registered by WindowsPlugin: the panels' rebuild and text
// refresh, the button frames, the stat points and fruits, the vault's pelk box and the stats
// window's look-up spots.
#include "engine/core/app.hpp"

namespace orv::windows {

void register_panels(engine::App& app);

}  // namespace orv::windows
