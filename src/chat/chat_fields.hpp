#pragma once
// What the player sees of the chat line's two fields (the whisper name in the ID box, the message
// in the message box) and what the mouse does to them: a click gives a field the keyboard and
// puts the caret at the nearest character; each box shows a window of its text that keeps the
// caret in view, a blinking caret bar, and its text in the colour of its state. The same system
// shows the input row while the line is open and lights its buttons.
#include "engine/core/world.hpp"

namespace orv::chat {

inline constexpr float kCaretBlink = 0.53f;
inline constexpr float kIdBoxWidth = 50.0f;
inline constexpr float kMsgBoxWidth = 176.0f;

// Whether the caret shows `since` seconds after the field, its text or its caret last changed.
bool caret_blink_on(float since);

void update_chat_fields(engine::World& world);

}  // namespace orv::chat
