#pragma once
// The helper's one decision system: five working ticks a second while it runs, each taking at
// most one action in the helper's order of priority. It writes the hero's intents (a path, the
// attack target, a pick-up, a pending cast) and never sends moves, attacks or casts itself.
#include "engine/core/world.hpp"
#include "helper_core/helper.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::inventory {
struct Inventory;
}
namespace orv::canvas {
struct Stats;
}

namespace orv::helper {

void helper_tick(engine::World& world);
// While the helper is off: mana potions by the options' switch (ORV_MANA_AT, else the setting).
void auto_mana_potion(engine::World& world);

// Drinks one mana potion when mana is at or below `level` tenths.
void drink_mana_potion(engine::World& world, std::uint8_t level, std::string_view prefix, float spacing);

}  // namespace orv::helper
