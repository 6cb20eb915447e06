#pragma once
// Picture buttons: the shown frame follows the pointer, a button redrawn under a resting pointer
// keeps its hover frame, an optional trace logs what was drawn under the pointer
// (ORV_HOVER_TRACE), and Close buttons close their panes.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"

#include <array>
#include <cstdint>

namespace orv::ui {

// A node's identity across redraws: its canvas rectangle cut to integers (toward zero; NaN 0;
// beyond the range the nearest end of it).
using IntRect = std::array<std::int32_t, 4>;
IntRect int_rect(const canvas::Virt& rect);

// Main update stage, chained: frame_buttons, close_buttons, then the message box.
void frame_buttons(engine::World& world);
void close_buttons(engine::World& world);
// After the main update, before the UI's layout.
void keep_hover(engine::World& world);
void hover_trace(engine::World& world);

}  // namespace orv::ui
