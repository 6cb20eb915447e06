/*
 * Finds the inventory slot an item would land in when dropped at a canvas point. It tries the
 * expansion blocks, then the bag, then the equipment slots. A point within an expansion block ends
 * the search even when the item does not fit there, while a miss in the bag goes on to the
 * equipment.
 */
#include "windows_core/drop_target.hpp"

#include "windows_core/grid_geometry.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <optional>

namespace orv::windows {
namespace {

struct Footprint {
  float half_w = 0.0f, half_h = 0.0f;  // (w - 1) / 2, (h - 1) / 2
};

// Gives the item's top-left cell with the item centred on the pointer. With 20-unit cells, an item
// two cells wide held 50 units from the left edge gives 2.5 - 0.5 = 2, so it takes columns 2 and
// 3.
std::pair<std::int32_t, std::int32_t> footprint_cell(const Footprint& f, float ox, float oy, float cell, float x,
                                                     float y) {
  return {floor_to_i32((x - ox) / cell - f.half_w), floor_to_i32((y - oy) / cell - f.half_h)};
}

// Slots run row by row, eight to a row: column 3 of row 2 is first + 19. A top-left cell outside
// the block gives a refused target that carries the block's first slot.
DropTarget in_block(const Footprint& f, std::uint8_t first, float ox, float oy, float cell, float x, float y) {
  const auto [c, r] = footprint_cell(f, ox, oy, cell, x, y);
  const bool inside = c >= 0 && r >= 0 && c < 8 && r < 4;
  return {inside, inside ? static_cast<std::uint8_t>(first + 8 * r + c) : first};
}

}  // namespace

DropTarget inventory_drop_target(const DockLayout& layout, std::uint16_t index, std::uint8_t group, float x, float y) {
  const CellSize size = item_cell_size(group, index);
  const Footprint f{static_cast<float>(size.w - 1) * 0.5f, static_cast<float>(size.h - 1) * 0.5f};

  // 1. The expansion blocks.
  if (!layout.docked()) {
    if (layout.expanded.present) {
      const float left = layout.expanded.x + 15.0f;
      if (x >= left && x <= left + 160.0f) {
        for (std::uint8_t k = 0; k < 4; ++k) {
          // Blocks are 80 high and start 87 apart (45, 132, 219, 306); a point in the 7-unit gap
          // belongs to none.
          const float top = 45.0f + 87.0f * static_cast<float>(k);
          if (y >= top && y <= top + 80.0f)
            return in_block(f, static_cast<std::uint8_t>(kExpansionFirst + 32 * k), left, top, kCell, x, y);
        }
      }
    }
  } else if (layout.inventory.present) {
    const float s = layout.cell / kCell;
    for (std::uint8_t k = 0; k < 4; ++k) {
      // Two blocks share one Spot: k 0 and 1 use pack 1, k 2 and 3 use pack 2, and the odd one
      // starts four rows lower.
      const DockedSlot* d = slot_showing(layout, Spot::pack(static_cast<std::uint8_t>(k / 2 + 1)));
      if (!d) continue;
      const float left = d->rect.x0 + d->x_offset + 8.0f;
      const float top = k % 2 == 0 ? kDockedTop : kDockedTop + 4.0f * layout.cell;
      if (x >= left && x <= left + 160.0f * s && y >= top && y <= top + 80.0f * s)
        return in_block(f, static_cast<std::uint8_t>(kExpansionFirst + 32 * k), left, top, kCell * s, x, y);
    }
  }

  // 2. The bag.
  if (layout.inventory.present) {
    std::optional<std::pair<float, float>> origin;
    float cell = kCell;
    if (!layout.docked()) {
      origin = std::pair{layout.inventory.x + 15.0f, 200.0f};
    } else if (const DockedSlot* d = slot_showing(layout, SpotKind::Bag)) {
      origin = std::pair{d->rect.x0 + d->x_offset + 8.0f, kDockedTop};
      cell = layout.cell;
    }
    // The origin stays empty when no docking slot shows the bag, and a cell size of zero would
    // divide by zero.
    if (origin && cell > 0.0f) {
      const auto [c, r] = footprint_cell(f, origin->first, origin->second, cell, x, y);
      if (c >= 0 && c < 8 && r >= 0 && r < 8 && y >= origin->second - cell)
        return {true, static_cast<std::uint8_t>(kBagFirst + 8 * r + c)};
    }
  }

  // 3. An equipment slot.
  if (const std::optional<std::uint8_t> slot = slot_at_point(layout, x, y); slot && *slot < kBagFirst) return {true, *slot};
  return {};
}

}  // namespace orv::windows
