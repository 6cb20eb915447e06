#pragma once
// The phone layout's chat sheet: where it sits (a sheet on the left of a landscape screen, the
// split column at the right edge of a large one, or the whole width below the game strip in the
// upright layout), how its input row rides above the on-screen keyboard, and the wait for the
// screen to turn. Dormant on the desktop: the window keeps the rectangle the player gave it.
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"

namespace orv::chatwin {

struct SheetRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // canvas units
};

// The sheet's rectangle for a keyboard `keyboard` logical pixels high (0 for none).
SheetRect sheet_rect(const ui::WindowMetrics& window, bool split, float keyboard);
// The split column is wanted by the option (1 always, 2 on a screen whose short side, the game
// strip's height in the upright layout, is 600 or more); `setting` is the option's value.
bool split_wanted(const ui::WindowMetrics& window, std::uint8_t setting);
// The option's value (2 without the options).
std::uint8_t split_setting(const engine::World& world);
// The split column's width for a window `width` logical pixels wide.
float split_column_width_for(float width);
// The game strip's height in the upright layout, and the aspect it takes.
float top_view_aspect();
float top_view_height(const ui::WindowMetrics& window);

// Canvas units per window pixel of the phone layout (1 / (canvas scale x upright scale)).
float phone_units_per_pixel(engine::World& world);

void place_chat_sheet(engine::World& world);

}  // namespace orv::chatwin
