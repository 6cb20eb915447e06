#include "windows/character/worn_sets.hpp"

#include "item_info/item_rules.hpp"

namespace orv::windows {

std::vector<WornSetEntry> worn_set_summary(const item_info::Equipment& worn, const items::ItemSets& sets) {
  std::vector<item_info::ItemSlot> slots;
  for (std::size_t s = 0; s < worn.size(); ++s)
    if (worn[s]) slots.push_back({static_cast<std::uint8_t>(s), *worn[s]});
  // The sets in the order their pieces are first met; each with its first worn piece in slot
  // order, whatever its wear.
  std::vector<WornSetEntry> out;
  for (const item_info::WornSetCount& w : item_info::count_worn_set_pieces(std::span<const item_info::ItemSlot>(slots), sets)) {
    if (w.count < 2 || w.set == nullptr) continue;
    for (const item_info::ItemSlot& s : slots) {
      if (items::ancient_set_of(s.item, sets) != w.set) continue;
      out.push_back({static_cast<std::uint8_t>(w.set - sets.sets.data()), w.set, s.item});
      break;
    }
  }
  return out;
}

std::vector<WornSetEntry> worn_set_summary(const inventory::Inventory& inventory, const items::ItemSets& sets) {
  return worn_set_summary(inventory::worn_equipment(inventory), sets);
}

}  // namespace orv::windows
