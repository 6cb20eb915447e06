#pragma once
// The chat rooms' life: a granted room answer opens the room's own connection and puts the room
// in a free window (or back in the one-to-one window it had with that friend), a room's window is
// shown, hidden or left, and a typed line goes out on the room's connection.
#include "friends/packets.hpp"
#include "friends_core/messenger.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv::friends {

inline constexpr float kRoomWidth = 250.0f;
inline constexpr float kRoomHeight = 170.0f;

// What a room's connection is started with: the game server's host (never the address the room
// answer names), the room and its ticket.
struct RoomDial {
  std::string host;
  std::uint16_t room = 0;
  std::uint32_t ticket = 0;
};

// How rooms connect: the chat-room line by default; tests put their own ends here.
struct RoomConnector {
  std::function<RoomLink(const RoomDial&)> connect;
};

CanvasBox box_of(const canvas::Virt& rect);

// The line to the room server: two fresh channels and the connection thread.
RoomLink connect_room_line(const RoomDial& dial);

// The top-left corner for a new room window, searched from (100, 100) in steps of 20 past the
// taken corners (each cut to whole units); nothing when every candidate is taken.
std::optional<std::pair<float, float>> free_room_corner(std::span<const std::pair<float, float>> taken);

// Lets a room's connection go without waiting for it: its queue closes, so it says goodbye and
// ends on its own thread, which the messenger keeps until it has.
void let_room_go(Messenger& messenger, RoomLink& link);

// The first of "chat_room0".."chat_room7" that no room holds (hidden rooms keep theirs).
std::optional<std::string_view> free_room_window(const Messenger& messenger);

// A granted room answer: the room's connection starts, then the room rejoins its one-to-one
// window with that friend, or takes a free window at a free corner, and is shown; it takes the
// keyboard only when the player asked for this room. With no window or corner free, the connection
// just started ends again. Refused answers are the caller's.
void open_room(Messenger& messenger, ui::Panes& panes, const RoomAnswer& answer, std::string_view own_name,
               const std::function<RoomLink(const RoomDial&)>& connect, std::string_view host);

// Opens or raises the room's window at its pane's or its remembered rectangle and, unless told
// otherwise, asks for the keyboard on its "line".
void show_room_window(Messenger& messenger, ui::Panes& panes, std::string_view window, bool take_keyboard = true);
// Closes the window and keeps the room, its connection and its lines.
void hide_room_window(Messenger& messenger, ui::Panes& panes, std::string_view window);
// Forgets the room: its connection says goodbye and ends, its window and invitations go.
void leave_room(Messenger& messenger, ui::Panes& panes, std::string_view window);

// The keyboard to the "line" of the topmost open room window, or to nobody.
void focus_topmost_room(Messenger& messenger, const ui::Panes& panes);

// Enter in a room's "line": a line that is not blank and not the last one sent goes out once the
// partner is in the room (two members at least); nothing is shown until the room server echoes it.
// Whether it went out.
bool say_in_room(Messenger& messenger, std::string_view window, std::string_view text, const net::LoginKey& line_key);

// The room's window title (and its row in the rooms tab): game text 994 and the first three
// members not named as the hero ("..." after them when there are more), or game texts 995 and
// 994 and the room's name (its partner's) while no one else is listed.
std::string chat_room_title(const ChatRoom& room);

}  // namespace orv::friends
