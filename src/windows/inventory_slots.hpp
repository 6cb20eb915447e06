#pragma once
// The hero's items by slot as the windows read and change them.
#include "inventory/inventory.hpp"
#include "windows_core/open.hpp"

#include <cstdint>

namespace orv::windows {

// Every item by slot (0..11 worn, 12.. the bag, the blocks and the store cells).
SlotItems inventory_items(const inventory::Inventory& inventory);
const items::Item* inventory_item(const inventory::Inventory& inventory, std::uint8_t slot);
std::uint8_t open_blocks(const inventory::Inventory& inventory);
void remove_inventory_item(inventory::Inventory& inventory, std::uint8_t slot);

}  // namespace orv::windows
