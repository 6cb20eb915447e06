/*
 * Builds the list of worn ancient sets, either from an equipment record or from an inventory,
 * which is first reduced to its worn equipment.
 */
#include "windows/worn_sets.hpp"

#include "item_info/set_options.hpp"

namespace orv::windows {

std::vector<WornSetEntry> worn_set_summary(const item_info::Equipment& worn, const items::ItemSets& sets) {
  std::vector<WornSetEntry> out;
  for (const item_info::WornSet& w : item_info::count_worn_set_pieces(worn, sets)) {
    if (w.pieces < 2 || w.set >= sets.sets.size()) continue;
    for (std::size_t slot = 0; slot < worn.size(); ++slot) {
      if (slot == item_info::slot::kWings || slot == item_info::slot::kPet || !worn[slot]) continue;
      const items::Item& item = *worn[slot];
      if (item.durability == 0) continue;
      const items::ItemSet* set = items::ancient_set_of(item, sets);
      // Compares addresses, not contents, so ancient_set_of has to return a pointer into this same
      // sets object.
      if (set != &sets.sets[w.set]) continue;
      out.push_back({w.set, set, item});
      // One item per set is enough; the lowest matching slot wins.
      break;
    }
  }
  return out;
}

std::vector<WornSetEntry> worn_set_summary(const inventory::Inventory& inventory, const items::ItemSets& sets) {
  return worn_set_summary(inventory::worn_equipment(inventory), sets);
}

}  // namespace orv::windows
