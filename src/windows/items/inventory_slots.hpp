#pragma once
// The hero's items by slot as the windows read and change them.
#include "inventory/inventory.hpp"
#include "windows_core/open.hpp"

#include <cstdint>

namespace orv::windows {

// Every item by slot (0..11 worn, 12.. the bag, the blocks and the store cells).
inline const SlotItems& inventory_items(const inventory::Inventory& inventory) { return inventory.items; }
inline const items::Item* inventory_item(const inventory::Inventory& inventory, std::uint8_t slot) {
  return inventory::item_at(inventory, slot);
}
inline std::uint8_t open_blocks(const inventory::Inventory& inventory) { return inventory.open_extensions; }
inline void remove_inventory_item(inventory::Inventory& inventory, std::uint8_t slot) { inventory.items.erase(slot); }

}  // namespace orv::windows
