#pragma once
// The bottom chat line on phones and tablets: the close X beside the input row, the line closing
// when the X is pressed or the keyboard goes away (keeping what was typed), and a tap on the
// box's recent lines opening the chat window's sheet.
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orv::chat {

// What the keyboard watch remembers between frames.
struct KeyboardWatch {
  bool was_app_line = false;  // the phone app's typing line and the chat line were open
  bool had_keyboard = false;  // the keyboard was up while the chat line was open
};
// Why the line closes this frame (none: it stays), and the watch moves on.
std::optional<std::string_view> phone_close_reason(KeyboardWatch& watch, bool phone, bool open, bool app_line,
                                                   float keyboard_height, bool x_pressed);

// The lines the box shows for the tap test.
std::size_t tapped_box_lines(const ChatLog& log, std::chrono::steady_clock::time_point now);

// The cursor in canvas units through the closed chat line's placement; none outside the window.
std::optional<ui::CanvasPoint> cursor_on_chat_canvas(engine::World& world);

void close_phone_chat_line(engine::World& world);
void tap_box_opens_sheet(engine::World& world);

}  // namespace orv::chat
