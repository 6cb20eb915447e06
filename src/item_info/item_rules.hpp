#pragma once
// The numbers every item view shares: what a character needs to use an item, the value pair an
// item shows at its level, its maximum durability, an item kind's figures at each level, the
// pieces of each ancient set the hero wears and the colour class of an item's name. Pure
// functions of the item, its kind's definition and a few flags.
#include "item_info/equipment.hpp"
#include "items/item_sets.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace orv::item_info {

// The wire form's ancient byte: the bonus level in the high half, the set tier in the low one.
constexpr std::uint8_t ancient_byte(const items::Item& item) {
  return static_cast<std::uint8_t>(item.ancient_bonus << 4 | (item.ancient_set & 0x0F));
}

// Extra level growth from +10 on: (L - 9)(L - 8) / 2.
constexpr std::uint32_t high_level_bonus(std::uint32_t level) { return level >= 10 ? (level - 9) * (level - 8) / 2 : 0; }

// 0 means no such requirement; a value at or below the hero's passes.
struct ItemRequirements {
  std::uint16_t level = 0, strength = 0, agility = 0, vitality = 0, energy = 0, command = 0;
  friend bool operator==(const ItemRequirements&, const ItemRequirements&) = default;
};
// All zero for a kind without a definition.
ItemRequirements item_requirements(const items::Item& item, ItemDefLookup def_of = &items::item_def);

// Whether excellent bits count for the kind's requirements and figures (not for the wing-like
// kinds of groups 12 and 13 whose bits name their own options).
bool excellent_counts(std::uint8_t group, std::uint16_t index);

// A value pair (damage, magic or defence rate) at the item level, in wrapping 16-bit arithmetic;
// a zero end stays 0. `fixed_bonus` replaces the excellent gain of a few kinds (0: none).
struct DamageRange {
  std::uint16_t min = 0;
  std::uint16_t max = 0;
  friend bool operator==(const DamageRange&, const DamageRange&) = default;
};
DamageRange item_damage_range(std::uint16_t low, std::uint16_t high, std::uint16_t drop_level, std::uint16_t fixed_bonus,
                              std::uint8_t level, bool excellent, bool ancient);

// 0..255.
std::uint8_t item_max_durability(std::uint16_t base, std::uint8_t level, bool excellent, bool ancient);

// An item kind's figures at one item level, without excellent or ancient gains.
struct ItemLevelStats {
  std::uint16_t damage_low = 0, damage_high = 0;
  std::uint16_t strength = 0, agility = 0, energy = 0, vitality = 0, command = 0;
  std::uint16_t level = 0;
  std::uint16_t magic = 0;
  std::uint16_t defence = 0;
  std::uint16_t defence_rate = 0;
  friend bool operator==(const ItemLevelStats&, const ItemLevelStats&) = default;
};
ItemLevelStats item_stats_at_level(std::uint8_t group, std::uint16_t index, const items::ItemDef& def, std::uint8_t level);

// Pieces worn of one set: the set's record and how many.
struct WornSetCount {
  const items::ItemSet* set = nullptr;
  std::uint8_t count = 0;
  friend bool operator==(const WornSetCount&, const WornSetCount&) = default;
};
// Over the hero's slot list, in the order each set is first met. Bag slots, the wings and pet
// slots and worn-out items are skipped; the second hand or ring repeating the first one's kind
// and ancient byte counts once.
std::vector<WornSetCount> count_worn_set_pieces(std::span<const ItemSlot> slots, const items::ItemSets& sets);

// (0, 19), (2, 13), (4, 18), (5, 10) and (5, 36).
bool is_divine_weapon(std::uint8_t group, std::uint16_t index);

// The colour class 0..12 of the item's name; `option_groups` is how many option row groups the
// item's description has (any non-zero number counts the same).
std::uint8_t item_name_colour(const items::Item& item, std::size_t option_groups);

}  // namespace orv::item_info
