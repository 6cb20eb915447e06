#pragma once
// The freeze watch in the running client: each frame it gathers the presses, the pointer, the
// clock and the hero's state from the world and hands them to freeze_step; a click that came due
// is reported with the facts of that moment.
#include "freeze/freeze.hpp"

#include "engine/core/app.hpp"

namespace orv::freeze {

struct FreezePlugin {
  void build(engine::App& app);
};

void freeze_watch(engine::World& world);

// An attack action (38 to 156, or 230).
bool is_strike_action(std::uint64_t action);

}  // namespace orv::freeze
