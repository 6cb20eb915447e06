#pragma once
// FriendsPlugin: the messenger's resource and every system of the friends, letters and chat
// rooms, in the world screen (the staff letter's figure always), reset on leaving the world.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

namespace orv::friends {

// Every field back to its start; the rooms' connections say goodbye and end.
void reset_messenger(engine::World& world);

struct FriendsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::friends
