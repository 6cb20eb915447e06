/*
 * Gives the windows one slot numbering over two containers: worn items, indexed from 0, and the
 * bag, keyed by slot.
 */
#include "windows/inventory_slots.hpp"

namespace orv::windows {

// Least form while the inventory keeps the worn items apart from the bag: the two joined.
SlotItems inventory_items(const inventory::Inventory& inventory) {
  SlotItems out(inventory.bag.begin(), inventory.bag.end());
  for (std::size_t slot = 0; slot < inventory.worn.size(); ++slot)
    if (inventory.worn[slot]) out.emplace(static_cast<std::uint8_t>(slot), *inventory.worn[slot]);
  return out;
}

const items::Item* inventory_item(const inventory::Inventory& inventory, std::uint8_t slot) {
  // Slots below worn.size() are looked up in the worn items alone. The pointer leads into the
  // inventory itself, so it must not be kept past a removal of that item.
  if (slot < inventory.worn.size()) return inventory.worn[slot] ? &*inventory.worn[slot] : nullptr;
  auto it = inventory.bag.find(slot);
  return it == inventory.bag.end() ? nullptr : &it->second;
}

std::uint8_t open_blocks(const inventory::Inventory& inventory) { return inventory.open_blocks; }

void remove_inventory_item(inventory::Inventory& inventory, std::uint8_t slot) {
  if (slot < inventory.worn.size()) inventory.worn[slot].reset();
  else inventory.bag.erase(slot);
}

}  // namespace orv::windows
