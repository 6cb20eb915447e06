#pragma once
// The pieces the guild's windows are drawn with: buttons carrying a Btn, click areas, the framed
// boxes of the lists, the message-box frame of the small boxes and the exit button.
#include "guild/guild_core.hpp"
#include "ui/painter.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::guild {

// A labelled 29-high button with the Btn (a plain box with the label when its art is missing).
engine::Entity guild_button(ui::Painter& p, std::string_view label, ui::At at, Btn btn, std::int32_t z = 7);
// A transparent click area with the Btn; all but row selections count clicks.
engine::Entity guild_click_area(ui::Painter& p, ui::Rect rect, Btn btn);
// "newui_exit_00.OZT" at (x + 13, 392) closing the pane.
void exit_button(ui::Painter& p, float x, std::string_view pane);
// The framed box of eight pieces: four 14 x 14 corners and four stretched edges.
void table_frame(ui::Painter& p, ui::Rect r, std::int32_t z);
// The message-box frame with n middle rows; gives the y of the button row (167 + 15n).
float msgbox_frame(ui::Painter& p, int n);
// The width of a text in the bold font, as the tab labels and the score box measure it.
float bold_width(std::string_view text);

}  // namespace orv::guild
