#pragma once
// The marks' life on the frame: the hero's Place requests become marks (and party chat lines,
// at most one a second), the party's lines become marks, the hero's pin is announced to the
// party, marks of players gone from the party go, and marks past their time expire.
#include "engine/core/world.hpp"
#include "pings/marks.hpp"

namespace orv::net {
struct Server;
}

namespace orv::pings {

// Hands "~" and the tag to the chat line unless a line left less than 1 s ago; true when sent
// (also while offline, where the session drops it).
bool send_mark_line(float now, const net::Server* server, std::string_view hero, Marks& marks, const MarkTag& tag);

void place_marks(engine::World& world);
void receive_and_expire_marks(engine::World& world);

}  // namespace orv::pings
