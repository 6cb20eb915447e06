// Where an item would go in the bag.
#include "inventory/inventory.hpp"
#include "windows_core/grid_geometry.hpp"

#include <algorithm>

namespace orv::inventory {

// Tries the slots in rising order and returns the first where the item's cells fit, or nullopt
// when none does. With two open blocks the search ends before slot 76 + 32 * 2 = 140; the cap of
// four blocks keeps it below the store's cells at 204.
std::optional<std::uint8_t> free_bag_slot_for_item(const Inventory& inventory, const items::Item& item,
                                                   std::optional<std::uint8_t> ignore) {
  const windows::CellSize size = windows::item_cell_size(item);
  const int end = kExtensionFirst + kExtensionSlots * std::min<int>(inventory.open_extensions, kExtensionBlocks);
  for (int slot = kBagFirst; slot < end; ++slot)
    if (windows::item_fits_at(inventory.items, static_cast<std::uint8_t>(slot), size.w, size.h, ignore))
      return static_cast<std::uint8_t>(slot);
  return std::nullopt;
}

}  // namespace orv::inventory
