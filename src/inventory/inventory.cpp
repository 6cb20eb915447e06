/*
 * Answers questions about the slot map: what lies in a slot, whether an extension slot is open and
 * what is worn. The two worn functions rely on the map's rising key order and stop at the first
 * slot past the equipment.
 */
#include "inventory/inventory.hpp"

namespace orv::inventory {

void push_pending_move(Inventory& inventory, std::uint8_t from_bag, std::uint8_t slot) {
  inventory.pending_moves.push_back({from_bag, slot});
}

const items::Item* item_at(const Inventory& inventory, std::uint8_t slot) {
  const auto it = inventory.items.find(slot);
  return it == inventory.items.end() ? nullptr : &it->second;
}

bool is_open_extension_slot(const Inventory& inventory, unsigned slot) {
  if (slot < kExtensionFirst || slot >= kExtensionFirst + kExtensionBlocks * kExtensionSlots) return false;
  // Capped at four blocks. With one block open, slot 107 (31 / 32 = 0) is open and slot 108 (32 /
  // 32 = 1) is not.
  const unsigned open = inventory.open_extensions < kExtensionBlocks ? inventory.open_extensions : kExtensionBlocks;
  return (slot - kExtensionFirst) / kExtensionSlots < open;
}

item_info::Equipment worn_equipment(const Inventory& inventory) {
  // Slots without an item keep this empty value, whereas worn_item_slots leaves them out.
  item_info::Equipment worn{};
  for (auto it = inventory.items.begin(); it != inventory.items.end() && it->first < kEquipmentEnd; ++it)
    worn[it->first] = it->second;
  return worn;
}

std::vector<ItemSlot> worn_item_slots(const Inventory& inventory) {
  std::vector<ItemSlot> out;
  for (auto it = inventory.items.begin(); it != inventory.items.end() && it->first < kEquipmentEnd; ++it)
    out.push_back({it->first, it->second});
  return out;
}

}  // namespace orv::inventory
