#pragma once
// The party's plugin: its resources, its systems in the world screen in a fixed order, the list
// and head-bar placement before the interface layout, and the reset on leaving the world.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

namespace orv::party {

// Forgets the party and the loaded preferences (the next entry loads them again).
void reset_party_state(engine::World& world);

struct PartyPlugin {
  void build(engine::App& app);
};

}  // namespace orv::party
