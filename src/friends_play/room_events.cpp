/*
 * Moves what the room connections report into the messenger's chat rooms. drain_room_events first
 * collects the waiting events through read-only access, then takes the messenger mutably only if
 * there is something to store, and passes each event to the apply overload for its type.
 */
#include "friends_play/room_events.hpp"

#include "friends_play/log_target.hpp"
#include "friends_play/rooms.hpp"
#include "item_info/game_text.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv::friends {
namespace {

// The event carries the full list, so it replaces the old members; the names are gathered only for
// the log.
void apply(ChatRoom& room, const net::ChatRoomMembers& e) {
  std::vector<std::string> names;
  room.members.clear();
  for (const auto& [number, name] : e.members) {
    names.push_back(name);
    room.members.push_back({number, name});
  }
  ORV_LOG(info, kLog, "friends: room {} members {}", room.room, names);
}

void apply(ChatRoom& room, const net::ChatRoomJoined& e) {
  ORV_LOG(info, kLog, "friends: room {}: {} joined", room.room, e.name);
  // Removing the name first keeps a member who joins again from being listed twice and takes over
  // the new number.
  std::erase_if(room.members, [&](const RoomMember& m) { return m.name == e.name; });
  room.members.push_back({e.index, e.name});
  if (room.members.size() >= 3) room.lines.push_back({e.name + " " + item_info::game_text(1059), true});
}

void apply(ChatRoom& room, const net::ChatRoomLeft& e) {
  ORV_LOG(info, kLog, "friends: room {}: {} left", room.room, e.name);
  // Counted before the removal: one of three leaving adds a notice, one of two does not. Joining
  // matches this, with its notice from the third member on.
  if (room.members.size() > 2) room.lines.push_back({e.name + " " + item_info::game_text(1060), true});
  std::erase_if(room.members, [&](const RoomMember& m) { return m.name == e.name; });
}

void apply(ChatRoom& room, const net::ChatRoomLine& e) {
  const auto speaker = std::ranges::find(room.members, e.index, &RoomMember::number);
  // A number that is not in the member list leaves the name empty, and the line is then shown
  // without a speaker.
  const std::string name = speaker == room.members.end() ? std::string() : speaker->name;
  // Debug level only: what is said stays out of the usual log, and a busy room cannot fill it.
  ORV_LOG(debug, kLog, "friends: room {}: {}: {}", room.room, name, e.text);
  room.lines.push_back({name.empty() ? e.text : name + ": " + e.text, false});
}

void apply(ChatRoom& room, const net::ChatRoomClosed&) {
  ORV_LOG(info, kLog, "friends: room {} connection closed", room.room);
  // The lines stay readable; with no members left, room_peer falls back to the partner and invite
  // refuses the room.
  room.members.clear();
}

}  // namespace

void apply_room_event(ChatRoom& room, const net::ChatRoomEvent& event) {
  std::visit([&](const auto& e) { apply(room, e); }, event);
}

void drain_room_events(engine::World& world) {
  const Messenger* seen = world.get_resource<Messenger>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  if (!seen || seen->rooms.empty()) return;
  // One list per room, matched by position, so the rooms must keep their order until the second
  // loop has run.
  std::vector<std::vector<net::ChatRoomEvent>> events(seen->rooms.size());
  bool changes = false;
  for (std::size_t i = 0; i < seen->rooms.size(); ++i) {
    const ChatRoom& room = seen->rooms[i];
    // A window that was moved or resized counts as a change even without events, so that its new
    // place is remembered.
    if (panes)
      if (const auto open = panes->rect_of(room.window); open && box_of(*open) != room.rect) changes = true;
    for (auto got = room.link.events.try_recv(); got.ok(); got = room.link.events.try_recv()) events[i].push_back(std::move(*got));
    changes |= !events[i].empty();
  }
  if (!changes) return;
  Messenger& m = world.resource_mut<Messenger>();
  for (std::size_t i = 0; i < m.rooms.size(); ++i) {
    ChatRoom& room = m.rooms[i];
    if (panes)
      if (const auto open = panes->rect_of(room.window)) room.rect = box_of(*open);
    for (const net::ChatRoomEvent& e : events[i]) apply_room_event(room, e);
    // Drops the oldest lines from the front, after this frame's events are in, so the newest
    // kRoomLineLimit remain.
    if (room.lines.size() > kRoomLineLimit)
      room.lines.erase(room.lines.begin(), room.lines.end() - static_cast<std::ptrdiff_t>(kRoomLineLimit));
  }
}

}  // namespace orv::friends
