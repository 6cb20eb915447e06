// Where an item would go in the bag.
#include "inventory/inventory.hpp"
#include "items/item_models.hpp"

#include <algorithm>

namespace orv::inventory {

namespace {

struct Grid {
  int first = 0, rows = 0;  // 8 columns each
};
constexpr int kColumns = 8;

std::optional<Grid> grid_of(int slot) {
  if (slot >= 12 && slot < 76) return Grid{12, 8};
  if (slot >= 76 && slot < 204) return Grid{76 + (slot - 76) / 32 * 32, 4};
  return std::nullopt;
}

std::pair<int, int> cells_of(const items::Item& item) {
  const auto row = items::item_model_file(item.group, item.index);
  return row ? std::pair<int, int>{std::max<int>(row->width, 1), std::max<int>(row->height, 1)} : std::pair{1, 1};
}

// Least form of the windows' fit test: inside the slot's grid and over no other item of it.
bool fits_at(const Inventory& inventory, int slot, int w, int h, std::optional<std::uint8_t> ignore) {
  const std::optional<Grid> grid = grid_of(slot);
  if (!grid) return false;
  const int col = (slot - grid->first) % kColumns, row = (slot - grid->first) / kColumns;
  if (col + w > kColumns || row + h > grid->rows) return false;
  for (const auto& [at, other] : inventory.items) {
    if (ignore && at == *ignore) continue;
    const std::optional<Grid> other_grid = grid_of(at);
    if (!other_grid || other_grid->first != grid->first) continue;
    const auto [ow, oh] = cells_of(other);
    const int oc = (at - grid->first) % kColumns, orow = (at - grid->first) / kColumns;
    if (col < oc + ow && oc < col + w && row < orow + oh && orow < row + h) return false;
  }
  return true;
}

}  // namespace

std::optional<std::uint8_t> free_bag_slot_for_item(const Inventory& inventory, const items::Item& item,
                                                   std::optional<std::uint8_t> ignore) {
  const auto [w, h] = cells_of(item);
  const int end = 76 + 32 * std::min<int>(inventory.open_extensions, 4);
  for (int slot = 12; slot < end; ++slot)
    if (fits_at(inventory, slot, w, h, ignore)) return static_cast<std::uint8_t>(slot);
  return std::nullopt;
}

}  // namespace orv::inventory
