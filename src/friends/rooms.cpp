/*
 * Carries a chat room from the server's answer to the moment it is left. A connection is started
 * first and then given a place: an existing room with the same friend, or a new one in a free
 * window at a free corner. Rooms are looked up by window name, so a room must be in the messenger
 * before its window is shown. A connection that is given up goes through let_room_go, and hiding
 * or leaving a window passes the keyboard request to another room.
 */
#include "friends/rooms.hpp"

#include "canvas/canvas.hpp"
#include "friends/log_target.hpp"
#include "item_info/game_text.hpp"
#include "net/chat_room_line.hpp"
#include "net/server_address.hpp"
#include "shell/utf8.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <cmath>

namespace orv::friends {
namespace {

constexpr std::string_view kCornerPanes[] = {"friends", "friend_add", "letter_write", "letter_read"};

// Whole units let free_room_corner compare floats exactly: its candidates are whole numbers, so a
// window at 120.7 counts as 120.
std::pair<float, float> corner_of(const canvas::Virt& r) { return {std::trunc(r.x0), std::trunc(r.y0)}; }

}  // namespace

CanvasBox box_of(const canvas::Virt& r) { return {r.x0, r.y0, r.x1, r.y1}; }

RoomLink connect_room_line(const RoomDial& dial) {
  auto [out_tx, out_rx] = engine::channel<net::Packet>();
  auto [event_tx, event_rx] = engine::channel<net::ChatRoomEvent>();
  net::ChatRoomStart start{std::move(event_tx), std::move(out_rx), dial.host, dial.ticket, dial.room, net::world_offset(),
                           dial.host};
  return RoomLink{std::move(out_tx), std::move(event_rx), net::start_chat_room(std::move(start))};
}

std::optional<std::pair<float, float>> free_room_corner(std::span<const std::pair<float, float>> taken) {
  float x = 100.0f, y = 100.0f;
  for (int tries = 0; tries < 400; ++tries) {
    if (std::ranges::find(taken, std::pair{x, y}) == taken.end()) return std::pair{x, y};
    // The axes stop separately: x grows by 20 until 380, where 380 + 270 passes 640, and stays
    // there while y may go on.
    const float nx = x + 270.0f <= 640.0f ? x + 20.0f : x;
    const float ny = y + 190.0f <= ui::kPaneAreaHeight ? y + 20.0f : y;
    if (nx + 270.0f > 640.0f && ny + 190.0f > ui::kPaneAreaHeight) {
      // With both axes past their limits a new diagonal starts. Steps of 20 keep the last digit of
      // y, which therefore tells the passes apart: 0 restarts at (1, 1), 1 at (2, 2), and 9 ends
      // the search.
      const int r = static_cast<int>(ny) % 10;
      if (r == 9) return std::nullopt;
      x = y = static_cast<float>(r + 1);
    } else {
      x = nx;
      y = ny;
    }
  }
  return std::nullopt;
}

// Leaves the link without its queue and connection, so the caller has to replace or drop it
// afterwards.
void let_room_go(Messenger& m, RoomLink& link) {
  link.outgoing.reset();  // the queue closes: the connection says goodbye and ends by itself
  m.leaving_rooms.add(std::move(link.connection));
}

std::optional<std::string_view> free_room_window(const Messenger& messenger) {
  for (std::string_view w : kRoomWindows)
    if (!room_in(messenger, w)) return w;
  return std::nullopt;
}

void open_room(Messenger& m, ui::Panes& panes, const RoomAnswer& answer, std::string_view own_name,
               const std::function<RoomLink(const RoomDial&)>& connect, std::string_view host) {
  ORV_LOG(info, kLog, "friends: room {} with {}: server says {}, joining {}:{}", answer.room, answer.friend_name,
          answer.address, host, net::chat_room_port(net::world_offset()));
  RoomLink link = connect(RoomDial{std::string(host), answer.room, answer.ticket});
  // The request is used up here even when no window is found below; a later answer for the same
  // friend then counts as not asked for.
  const bool asked = std::erase(m.asked_by_player, answer.friend_name) > 0;
  for (ChatRoom& room : m.rooms) {
    // Comparing optionals means that a room for which room_peer yields nothing matches no answer.
    if (room_peer(room) != std::optional<std::string_view>(answer.friend_name)) continue;
    ORV_LOG(info, kLog, "friends: window {} rejoins: room {} -> {}", room.window, room.room, answer.room);
    // The old connection has to be handed over before the assignment overwrites it. The lines
    // stay, but the members belonged to the old room and wait for the new connection's list.
    let_room_go(m, room.link);
    room.link = std::move(link);
    room.room = answer.room;
    room.members.clear();
    show_room_window(m, panes, room.window, asked);
    return;
  }
  const std::optional<std::string_view> window = free_room_window(m);
  if (!window) {
    ORV_LOG(info, kLog, "friends: no free window for room {} with {}", answer.room, answer.friend_name);
    let_room_go(m, link);
    return;
  }
  std::vector<std::pair<float, float>> taken;
  for (std::string_view pane : kCornerPanes)
    if (auto r = panes.rect_of(pane)) taken.push_back(corner_of(*r));
  // Hidden rooms count with their remembered rectangle, so a new window does not take the corner
  // they come back to.
  for (const ChatRoom& room : m.rooms) {
    const std::optional<canvas::Virt> open = panes.rect_of(room.window);
    taken.push_back(open ? corner_of(*open) : corner_of({room.rect.x0, room.rect.y0, room.rect.x1, room.rect.y1}));
  }
  const std::optional<std::pair<float, float>> corner = free_room_corner(taken);
  if (!corner) {
    ORV_LOG(info, kLog, "friends: no room on the screen for a window for room {} with {}", answer.room, answer.friend_name);
    let_room_go(m, link);
    return;
  }
  ChatRoom room;
  room.link = std::move(link);
  room.partner = answer.friend_name;
  room.own_name = own_name;
  room.window = *window;
  room.rect = {corner->first, corner->second, corner->first + kRoomWidth, corner->second + kRoomHeight};
  room.room = answer.room;
  m.rooms.push_back(std::move(room));
  show_room_window(m, panes, *window, asked);
}

void show_room_window(Messenger& m, ui::Panes& panes, std::string_view window, bool take_keyboard) {
  ChatRoom* room = room_in(m, window);
  if (!room) return;
  room->hidden = false;
  // An open pane's own position wins, so raising a window that was moved does not put it back.
  if (const std::optional<canvas::Virt> open = panes.rect_of(window)) room->rect = box_of(*open);
  const CanvasBox r = room->rect;
  // A room the player asked for comes to the front with the keys; one the server opens on its own
  // stays beneath the windows the player is using, until a click raises it.
  if (take_keyboard) {
    panes.open(room->window, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    m.focus_request = FocusRequest{room->window, "line"};
  } else {
    panes.open_beneath(room->window, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  }
}

void focus_topmost_room(Messenger& m, const ui::Panes& panes) {
  for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it) {
    if (const auto window = room_window_name(it->name)) {
      m.focus_request = FocusRequest{*window, "line"};
      return;
    }
  }
  m.focus_request.reset();
}

void hide_room_window(Messenger& m, ui::Panes& panes, std::string_view window) {
  ChatRoom* room = room_in(m, window);
  if (!room) return;
  room->hidden = true;
  // Saved before the close, while the pane can still be asked. The focus is chosen after it, when
  // this window is no longer a candidate.
  if (const std::optional<canvas::Virt> open = panes.rect_of(window)) room->rect = box_of(*open);
  panes.close(window);
  focus_topmost_room(m, panes);
}

void leave_room(Messenger& m, ui::Panes& panes, std::string_view window) {
  auto it = std::ranges::find(m.rooms, window, &ChatRoom::window);
  if (it == m.rooms.end()) return;
  const std::string_view name = it->window;
  const std::uint16_t id = it->room;
  let_room_go(m, it->link);
  m.rooms.erase(it);
  ORV_LOG(info, kLog, "friends: left room {}", id);
  panes.close(name);
  // free_room_window hands the name out again, so an invitation left here would be tied to the
  // next room in this window.
  std::erase_if(m.sent_invitations, [&](const SentInvitation& s) { return s.window == name; });
  if (m.selected_room == name) m.selected_room.reset();
  focus_topmost_room(m, panes);
}

bool say_in_room(Messenger& m, std::string_view window, std::string_view text, const net::LoginKey& line_key) {
  ChatRoom* room = room_in(m, window);
  if (!room) return false;
  // Trimming serves only the blank test; the repeat test compares the raw text, so a second "hi"
  // is refused while "hi " with a space goes out.
  if (shell::trim_white_space(text).empty() || text == room->last_sent || room->members.size() < 2) return false;
  const std::string line = room_line_text(text);
  ORV_LOG(info, kLog, "friends: room {} say ({} bytes)", room->room, line.size());
  ORV_LOG(debug, kLog, "friends: room {} say {}", room->room, text);
  (void)room->link.outgoing.send(net::chat_room_say(line, line_key));
  // The typed text is kept, not the shortened line, because the next call compares typed text.
  room->last_sent = std::string(text);
  return true;
}

std::string chat_room_title(const ChatRoom& room) {
  std::vector<std::string_view> others;
  for (const RoomMember& member : room.members)
    if (member.name != room.own_name) others.push_back(member.name);
  if (others.empty()) return item_info::game_text(995) + item_info::game_text(994) + room.partner;
  std::string title = item_info::game_text(994);
  // Five others named A to E give "A, B, C..." after the game text.
  for (std::size_t i = 0; i < others.size() && i < 3; ++i) {
    if (i > 0) title += ", ";
    title += others[i];
  }
  if (others.size() > 3) title += "...";
  return title;
}

}  // namespace orv::friends
