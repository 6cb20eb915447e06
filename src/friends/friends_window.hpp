#pragma once
// The friends window (tabs of friends, letters and chat rooms) and the add-friend box; the one
// drawing system of every messenger pane, redrawn only when the panes or the messenger change;
// the F key and the gate that keeps the window shut for heroes of level 5 or less.
#include "friends_core/messenger.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"

#include <string>

namespace orv::friends {

inline constexpr std::size_t kVisibleRows = 6;

// The state column of a friend: 253 its own text, up to 251 the server's number plus one.
std::string friend_state_text(std::uint8_t state);

// The rows of the tab shown (letters, rooms, else friends).
std::size_t tab_row_count(const Messenger& messenger);

void draw_friends_pane(ui::Painter& p, const Messenger& messenger, ui::Rect rect);
void draw_friend_add(ui::Painter& p, ui::Rect rect);

// Each frame in the world: when the panes or the messenger changed, every messenger pane is drawn
// again in a fixed order ("friends", "friend_add", "letter_write", "letter_read", the rooms).
void draw_friends_windows(engine::World& world);
// F opens "friends" at (390, 259) or closes it; not while a field or the chat line has the keys
// or the game menu is open.
void toggle_friends_key(engine::World& world);
// A "friends" opened by the player for a hero of level 5 or less closes again with a notice.
void friends_level_gate(engine::World& world);

}  // namespace orv::friends
