#pragma once
// The window's frame and its fixed controls, redrawn only when the rectangle, the opacity or the
// send-target label's width changed: the desktop frame with its title bar, close spots,
// transparency and settings buttons, panels, search field, input line and Send button; in the
// phone layout the sheet's frame (phone_frame.hpp).
#include "chatwin/hit.hpp"
#include "engine/core/world.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::chatwin {

// The send-target label's width in the frame: its small width + 14, within 52..130.
float target_label_width(const ChatWin& win);

// A tooltip pill under the anchor, shown only while the pointer rests on a box with the same Hit.
void draw_tip(ui::Painter& p, ui::Rect anchor, std::string_view text, const Hit& hit);

void draw_chat_frame(engine::World& world);

}  // namespace orv::chatwin
