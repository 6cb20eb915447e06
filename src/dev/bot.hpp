#pragma once
// The test bot (ORV_BOT): plays the hero by itself for soak tests and scripted captures by writing
// the orders a click would give (walk goal and path, attack order, cast request), and drinks
// healing and mana potions while it is on. Modes: "walk", "goto" (ORV_GOTO, ORV_GOTO_AT), "fight",
// "cast" and "strike" (one attack, whose moment the input script's "+" times count from).
// ORV_BOT_HOLD keeps targets near the spot, ORV_BOT_MAX sends the hero back when many monsters are
// close and life is low, ORV_BOT_PREY names the one actor to fight, ORV_BOT_NO_W skips mana potions.
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::dev {

// A candidate is kept when the flag is on and the mode is "cast" (which ignores the range) or the
// candidate lies nearer than `range` tiles.
bool accept_bot_target(std::int64_t distance, bool flag, std::string_view mode, std::int64_t range);

void run_bot(engine::World& world);

}  // namespace orv::dev
