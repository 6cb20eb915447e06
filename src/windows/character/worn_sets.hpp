#pragma once
// The ancient sets of which the hero wears at least two pieces, for the set header and the set
// tooltip.
#include "inventory/inventory.hpp"
#include "item_info/equipment.hpp"
#include "items/item.hpp"
#include "items/item_sets.hpp"

#include <cstdint>
#include <vector>

namespace orv::windows {

// One such set: its number, its record and one worn item of it (the lowest slot's).
struct WornSetEntry {
  std::uint8_t set = 0;
  const items::ItemSet* record = nullptr;
  items::Item item;
};
std::vector<WornSetEntry> worn_set_summary(const item_info::Equipment& worn, const items::ItemSets& sets);
std::vector<WornSetEntry> worn_set_summary(const inventory::Inventory& inventory, const items::ItemSets& sets);

}  // namespace orv::windows
