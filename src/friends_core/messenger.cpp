/*
 * Finds chat rooms by window name and works out whom a room is with. The pointers and peer names
 * returned borrow from the messenger's rooms, so they must not be kept across a change to them.
 */
#include "friends_core/messenger.hpp"

#include <algorithm>

namespace orv::friends {

bool one_to_one(const ChatRoom& room) { return room.members.size() <= 2; }

std::optional<std::string_view> room_peer(const ChatRoom& room) {
  if (!one_to_one(room)) return std::nullopt;
  if (room.members.empty()) return std::string_view(room.partner);
  // With members "me" and "x" and own_name "me", this gives x; a list holding only the hero gives
  // nothing.
  for (const RoomMember& m : room.members)
    if (m.name != room.own_name) return std::string_view(m.name);
  return std::nullopt;
}

ChatRoom* room_in(Messenger& messenger, std::string_view window) {
  auto it = std::ranges::find(messenger.rooms, window, &ChatRoom::window);
  return it == messenger.rooms.end() ? nullptr : &*it;
}

const ChatRoom* room_in(const Messenger& messenger, std::string_view window) {
  auto it = std::ranges::find(messenger.rooms, window, &ChatRoom::window);
  return it == messenger.rooms.end() ? nullptr : &*it;
}

std::optional<std::string_view> room_window_name(std::string_view pane) {
  for (std::string_view w : kRoomWindows)
    if (w == pane) return w;
  return std::nullopt;
}

}  // namespace orv::friends
