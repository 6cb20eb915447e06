#pragma once
// The line intake: every frame the lines the chat log received since the window last looked go
// into the window's own store. A whisper opens its thread and feeds the banner, views not looked
// at count the line as unread, a scrolled-up view stays on the lines it shows, and each group of
// channels keeps its cap.
#include "chat/chat_log.hpp"
#include "chatwin/chat_win.hpp"
#include "engine/core/world.hpp"

#include <string_view>

namespace orv::chatwin {

// Where the window stands in the chat log's store: the lines past it are the new ones.
struct Intake {
  chat::LineCursor cursor;
};

// Takes one line in; `hero` marks the hero's own lines.
void add_window_line(ChatWin& win, chat::ChatLine line, std::string_view hero);

// After lines went (a cap, a purge): no view counts more unread lines than it shows.
void limit_unread(ChatWin& win);

// The system: the chat log's new lines, taken while a character's history is loaded and
// dropped otherwise.
void take_new_lines(engine::World& world);

}  // namespace orv::chatwin
