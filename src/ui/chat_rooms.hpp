#pragma once
// The chat-room windows' pane names, which the cash shop and the text fields tell apart.
#include <string_view>

namespace orv::ui {

// True for exactly "chat_room0" to "chat_room7".
constexpr bool is_chat_room_window(std::string_view pane) {
  return pane.size() == 10 && pane.substr(0, 9) == "chat_room" && pane[9] >= '0' && pane[9] <= '7';
}

}  // namespace orv::ui
