#pragma once
// FriendsPlugin: the messenger's resource and every system of the friends, letters and chat
// rooms, in the world screen (the staff letter's figure always), reset on leaving the world; the
// rooms left when the program ends.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

namespace orv::friends {

// Every field back to its start; the rooms' connections say goodbye and end.
void reset_messenger(engine::World& world);
// When the program ends: every room is left (its connection says goodbye before it closes).
void leave_rooms_on_exit(engine::World& world);

struct FriendsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::friends
