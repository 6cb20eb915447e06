#pragma once
// Drawing helpers the NPC and event windows share: the bold interface font, the message-box back,
// and buttons that still take clicks when their art is missing (a plain box in its place).
#include "engine/core/world.hpp"
#include "engine/text/font_store.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::npc {

engine::text::FontId bold_font(const engine::World& world);

// The message-box back stretched over the rectangle (depth 4) with the title centred 12 below its
// top (depth 6) when there is one.
void message_back(ui::Painter& p, ui::Rect rect, std::string_view title);

// The toolkit's 29-high text button; without its art its stand-in box carries the label and the
// engine's button.
engine::Entity labelled_button(ui::Painter& p, std::string_view label, ui::At at, std::int32_t z);

// The toolkit's picture button: a picture from "Interface/" (the part `source` names, when given)
// that takes clicks, or its stand-in box, which takes them too.
engine::Entity picture_button(ui::Painter& p, std::string_view file, ui::Rect rect, std::optional<ui::Source> source,
                              std::int32_t z);

// The exit button of a right-column window at (x + 13, 392): "newui_exit_00.OZT", closing `pane`.
void exit_button(ui::Painter& p, float x, std::string_view pane, std::int32_t z);

}  // namespace orv::npc
