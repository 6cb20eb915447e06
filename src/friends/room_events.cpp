/*
 * Empties each chat room's event channel and turns what it finds into member lists, display lines
 * and log entries. There are two passes over the rooms: the first only reads, collecting events
 * and noticing moved windows, and the second takes the messenger for writing, so a quiet frame
 * leaves it untouched. Each event goes to the apply overload for its type. Member changes draw on
 * a log budget kept per room number between calls.
 */
#include "friends/room_events.hpp"

#include "friends/log_target.hpp"
#include "friends/rooms.hpp"
#include "item_info/game_text.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

#include <algorithm>
#include <map>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv::friends {
namespace {

// Member changes are logged at info level up to a budget per room and second; a room server that
// floods them is logged at debug level beyond it.
constexpr int kMemberLogsPerSecond = 20;

#define ORV_ROOM_LOG(loud, ...)                 \
  do {                                          \
    if (loud) ORV_LOG(info, kLog, __VA_ARGS__); \
    else ORV_LOG(debug, kLog, __VA_ARGS__);     \
  } while (false)

void apply(ChatRoom& room, const net::ChatRoomMembers& e, bool loud) {
  std::vector<std::string> names;
  room.members.clear();
  for (const auto& [number, name] : e.members) {
    names.push_back(name);
    room.members.push_back({number, name});
  }
  ORV_ROOM_LOG(loud, "friends: room {} members {}", room.room, names);
}

void apply(ChatRoom& room, const net::ChatRoomJoined& e, bool loud) {
  ORV_ROOM_LOG(loud, "friends: room {}: {} joined", room.room, e.name);
  // Matching by name before adding keeps one entry for a member who joins again, now under the new
  // number that later lines refer to.
  std::erase_if(room.members, [&](const RoomMember& m) { return m.name == e.name; });
  room.members.push_back({e.index, e.name});
  // Counted after the push: the second member enters silently, the third makes the size 3 and gets
  // a line.
  if (room.members.size() >= 3) room.lines.push_back({e.name + " " + item_info::game_text(1059), true});
}

void apply(ChatRoom& room, const net::ChatRoomLeft& e, bool loud) {
  ORV_ROOM_LOG(loud, "friends: room {}: {} left", room.room, e.name);
  // Counted before the erase, with the leaver still in the list: going from three to two adds a
  // line, from two to one does not.
  if (room.members.size() > 2) room.lines.push_back({e.name + " " + item_info::game_text(1060), true});
  std::erase_if(room.members, [&](const RoomMember& m) { return m.name == e.name; });
}

void apply(ChatRoom& room, const net::ChatRoomLine& e, bool) {
  // A number that is not in the list leaves the name empty, and the text is then shown without a
  // "name: " prefix.
  const auto speaker = std::ranges::find(room.members, e.index, &RoomMember::number);
  const std::string name = speaker == room.members.end() ? std::string() : speaker->name;
  // What is said stays out of the info log: its byte count stands there, the text at debug level.
  ORV_LOG(info, kLog, "friends: room {}: {}: ({} bytes)", room.room, name, e.text.size());
  ORV_LOG(debug, kLog, "friends: room {}: {}: {}", room.room, name, e.text);
  room.lines.push_back({name.empty() ? e.text : name + ": " + e.text, false});
}

// Without members say_in_room refuses to send and the title falls back to the partner's name,
// while the lines stay.
void apply(ChatRoom& room, const net::ChatRoomClosed&, bool) {
  ORV_LOG(info, kLog, "friends: room {} connection closed", room.room);
  room.members.clear();
}

}  // namespace

bool member_change(const net::ChatRoomEvent& event) {
  return std::holds_alternative<net::ChatRoomMembers>(event) || std::holds_alternative<net::ChatRoomJoined>(event) ||
         std::holds_alternative<net::ChatRoomLeft>(event);
}

void apply_room_event(ChatRoom& room, const net::ChatRoomEvent& event, bool loud) {
  std::visit([&](const auto& e) { apply(room, e, loud); }, event);
}

void drain_room_events(engine::World& world) {
  const Messenger* seen = world.get_resource<Messenger>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  if (!seen || seen->rooms.empty()) return;
  // Slot i belongs to rooms[i] in both passes, so no room may be added or removed between them.
  std::vector<std::vector<net::ChatRoomEvent>> events(seen->rooms.size());
  bool changes = false;
  for (std::size_t i = 0; i < seen->rooms.size(); ++i) {
    const ChatRoom& room = seen->rooms[i];
    if (panes)
      if (const auto open = panes->rect_of(room.window); open && box_of(*open) != room.rect) changes = true;
    // try_recv takes events off the channel, so a batch that is not empty must set changes, or the
    // early return would lose it.
    for (auto got = room.link.events.try_recv(); got.ok(); got = room.link.events.try_recv()) events[i].push_back(std::move(*got));
    changes |= !events[i].empty();
  }
  if (!changes) return;
  struct Budget {
    float since = 0.0f;
    int used = 0;
  };
  std::map<std::uint16_t, Budget>& budgets = world.local<std::map<std::uint16_t, Budget>>();
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  Messenger& m = world.resource_mut<Messenger>();
  for (std::size_t i = 0; i < m.rooms.size(); ++i) {
    ChatRoom& room = m.rooms[i];
    if (panes)
      if (const auto open = panes->rect_of(room.window)) room.rect = box_of(*open);
    Budget& budget = budgets[room.room];
    // A budget started at 5.0 lasts until 6.0; a clock that has gone backwards also starts a new
    // one.
    if (now - budget.since >= 1.0f || now < budget.since) budget = {now, 0};
    for (const net::ChatRoomEvent& e : events[i]) {
      bool loud = true;
      if (member_change(e)) {
        loud = budget.used < kMemberLogsPerSecond;
        // The 20 changes that find used at 0 to 19 are loud; the next finds 20, writes this notice
        // once and goes to debug level.
        if (budget.used++ == kMemberLogsPerSecond)
          ORV_LOG(info, kLog, "friends: room {}: more member changes than the log takes, the rest at debug level", room.room);
      }
      apply_room_event(room, e, loud);
    }
    // Trimmed after the whole batch, oldest first: 105 lines lose the first 5.
    if (room.lines.size() > kRoomLineLimit)
      room.lines.erase(room.lines.begin(), room.lines.end() - static_cast<std::ptrdiff_t>(kRoomLineLimit));
  }
}

}  // namespace orv::friends
