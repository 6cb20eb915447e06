#pragma once
// The text-field systems: focus and caret by click, the keyboard (the message box's keys first),
// and the display of every field's text, caret bar and blink.
#include "engine/core/world.hpp"

namespace orv::ui {

inline constexpr double kCaretBlinkSecs = 0.53;

// Early input stage, in Grant (after the input collection and the UI's pointer step).
void click_field(engine::World& world);
// Early input stage, after Grant. While a message box is up or a field holds the focus it
// consumes the frame's keys and empties the held-key set.
void field_keys(engine::World& world);
// After the main update, before the UI's layout.
void show_fields(engine::World& world);

}  // namespace orv::ui
