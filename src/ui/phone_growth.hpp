#pragma once
// On a small touch screen the narrow panes and the message box grow under a finger: their nodes
// get a Zoom from the finger zoom, and the growth factor is published as Panes::finger_scale.
#include "engine/core/world.hpp"

namespace orv::ui {

inline constexpr float kFingerScale = 1.5f;

// After the main update, before the HUD's layout, on every screen.
void grow_for_phone(engine::World& world);

}  // namespace orv::ui
