#pragma once
// What the rooms' connections report, moved into the rooms every frame: member lists, joins and
// leaves (a system line once the room has three), the lines said, and the end of a connection
// (the room stays, without members). Each room keeps its newest 100 lines.
#include "friends_core/messenger.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"

#include <span>

namespace orv::friends {

inline constexpr std::size_t kRoomLineLimit = 100;

// Member changes are logged at info level while `loud`, else at debug level.
void apply_room_event(ChatRoom& room, const net::ChatRoomEvent& event, bool loud = true);

// Each frame in the world: the open room windows' rectangles remembered, the events applied; the
// messenger is written only when one of them changes something.
void drain_room_events(engine::World& world);

}  // namespace orv::friends
