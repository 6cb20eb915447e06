#pragma once
// The phone layout's buttons of the search row and the saved messages: opening, scoping and
// closing the search; the tray; posting, changing, deleting and saving saved messages (five free
// places, no commands, no empty texts), with the waits between posts.
#include "chatwin/chat_win.hpp"
#include "engine/core/world.hpp"

#include <string>

namespace orv::chatwin {

inline constexpr std::size_t kMacrosShown = 5;

// Sets the short note over the input line (replacing an earlier one).
void show_line_note(ChatWin& win, std::string text, float now);

void phone_chat_buttons(engine::World& world);

}  // namespace orv::chatwin
