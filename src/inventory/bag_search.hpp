#pragma once
// The bag search every potion key, the helper, the HUD's counts and the arrow reload share: the
// best item of a list of kinds in the bag and the open extension blocks, and how many are carried.
#include "inventory/inventory.hpp"

#include <cstdint>
#include <span>

namespace orv::inventory {

struct BagFind {
  bool found = false;
  std::uint8_t slot = 0;      // meaningful when found
  std::uint32_t carried = 0;  // counted even when nothing is found
  friend bool operator==(const BagFind&, const BagFind&) = default;
};

// Earlier kinds win. Of the slots holding the first kind found: a bag slot before a block slot,
// the lower block, then the larger column, then the larger row (the bag is used from its
// right-most column, bottom cell first). With `match_level` an item must have exactly `level`,
// except healing potions (14, 0..3). Kinds the content gate keeps out are neither found nor
// counted. `carried` adds the stacks (the durability byte, 0 counting as 1) of every matching
// slot, 1 for (14, 9), (14, 10) and (14, 20).
BagFind find_bag_item(const Inventory& inventory, std::span<const ItemKind> kinds, bool match_level,
                      std::uint8_t level);

constexpr bool is_healing_potion(std::uint8_t group, std::uint16_t index) { return group == 14 && index <= 3; }
constexpr bool is_mana_potion(std::uint8_t group, std::uint16_t index) {
  return group == 14 && index >= 4 && index <= 6;
}

}  // namespace orv::inventory
