#pragma once
// The repair features of the windows: the repair-all sum beside its label, and the hammer cursor
// of repair mode with the repair sound when the server confirms a repair.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "windows_core/open.hpp"

#include <cstdint>

namespace orv::windows {

// The repair-all price at an NPC of every repairable item below slot 204 (not the two pets).
std::int64_t repair_all_sum(const SlotItems& inventory);

// The colour of the repair-all sum: pale up to 99999, green, orange from a million, red from ten.
engine::Color repair_sum_colour(std::int64_t sum);

void show_repair_all_sum(engine::World& world);
void show_repair_cursor(engine::World& world);

}  // namespace orv::windows
