#pragma once
// The money rules of items: the pelk value in three modes, the price of a repair, which kinds can
// be repaired, which teach a skill, and numbers written with thousands separators.
#include "items/item.hpp"
#include "items/item_def.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::windows {

enum class ValueMode : std::uint8_t {
  Full = 0,    // buying
  Sell = 1,    // what a shop pays, worn items for less
  Repair = 2,  // a third of the full value, rounded, without wear: the repair base
};

// The definition lookup; items::item_def unless a test brings its own table.
using DefLookup = std::optional<items::ItemDef> (*)(std::uint8_t group, std::uint16_t index);

std::int64_t item_value(const items::Item& item, ValueMode mode, DefLookup defs = items::item_def);
// `self_repair`: repaired without an NPC that repairs (2.5 times the price).
std::int64_t repair_cost(const items::Item& item, bool self_repair, DefLookup defs = items::item_def);
bool is_repairable(std::uint8_t group, std::uint16_t index);
bool teaches_skill(std::uint8_t group, std::uint16_t index);
std::string thousands_text(std::uint64_t n);

// The wings' kinds, whose excellent bits are wing options.
bool is_wing_kind(std::uint8_t group, std::uint16_t index);

// An item's full durability from its definition's: its level's steps, capped at 255, then `bonus`
// (20 ancient, 15 excellent by the caller's rule), at least 1.
std::uint8_t window_max_durability(const items::Item& item, const items::ItemDef& def, std::uint32_t bonus);

// A value rounded down: above 999 to a multiple of 100, from 100 to 999 of 10.
std::int64_t rounded_down(std::int64_t v);

}  // namespace orv::windows
