#pragma once
// The options window's volume bars: a press on a track starts a drag that sets the volume from the
// pointer's x until the button is let go; the wheel over a bar's row steps it.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::menu_ui {

// round((x - track_x) x steps / width) within 0..steps, times the multiplier.
std::uint8_t slider_drag_value(float x, float track_x, float width, int steps, int multiplier);
// value + sign(scroll) x step within 0..100.
std::uint8_t slider_wheel_value(std::uint8_t value, float scroll, int step);

void volume_sliders(engine::World& world);

}  // namespace orv::menu_ui
