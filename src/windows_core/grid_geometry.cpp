/*
 * Tests items against grids as rectangles of cells, and turns canvas points into cells and back.
 * Footprints come from the item model table through item_cell_size, and the fit tests compare them
 * with the items already in the block or grid. For the side window, trading_grid_placement first
 * turns the layout into an origin, a scale and perhaps a clip; the rectangle, hit and drop
 * functions then work from that placement, so drawing and clicking agree only when both use the
 * same one. No state is kept between calls.
 */
#include "windows_core/grid_geometry.hpp"

#include "items/item_models.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orv::windows {
namespace {

// Spans are half-open, so items that merely touch do not collide: one at column 0 with width 2
// ends where one at column 2 begins, and 2 < 0 + 2 is false.
bool overlaps(std::int32_t ac, std::int32_t ar, std::int32_t aw, std::int32_t ah, std::int32_t bc, std::int32_t br,
              std::int32_t bw, std::int32_t bh) {
  return ac < bc + bw && bc < ac + aw && ar < br + bh && br < ar + ah;
}

// The bag or expansion block a slot lies in: its first slot and its rows.
struct InventoryGrid {
  std::uint8_t base = 0;
  std::int32_t rows = 0;
};
std::optional<InventoryGrid> inventory_grid_of(std::uint8_t slot) {
  if (slot >= kBagFirst && slot < kExpansionFirst) return InventoryGrid{kBagFirst, 8};
  // Integer division picks the block: slot 110 gives (110 - 76) / 32 = 1, so its base is 76 + 32 =
  // 108.
  if (is_expansion_slot(slot))
    return InventoryGrid{static_cast<std::uint8_t>(kExpansionFirst + 32 * ((slot - kExpansionFirst) / 32)), 4};
  return std::nullopt;
}

}  // namespace

CellSize item_cell_size(std::uint8_t group, std::uint16_t index) {
  const std::optional<items::ItemModelRow> row = items::item_model_file(group, index);
  if (!row) return {};
  // A table size below 1 is raised to 1, so an item still covers its own cell in the overlap
  // tests.
  return {std::max<std::int32_t>(row->width, 1), std::max<std::int32_t>(row->height, 1), true};
}

bool item_fits_at(const SlotItems& inventory, std::uint8_t slot, std::int32_t w, std::int32_t h,
                  std::optional<std::uint8_t> skip) {
  const std::optional<InventoryGrid> grid = inventory_grid_of(slot);
  if (!grid) return false;
  // Slots run row by row, 8 to a row: bag slot 30 is 18 past the base, so column 2, row 2.
  const std::int32_t column = (slot - grid->base) % 8, row = (slot - grid->base) / 8;
  // Without this test an item could wrap into the next row, or run from one expansion block into
  // the next.
  if (column + w > 8 || row + h > grid->rows) return false;
  const std::int32_t last = grid->base + 8 * grid->rows - 1;
  // The map is ordered by slot, so the walk starts at the block's first slot and stops after its
  // last; items of other blocks are not compared.
  for (auto it = inventory.lower_bound(grid->base); it != inventory.end() && it->first <= last; ++it) {
    // An item being moved must not be blocked by the cells it is about to leave.
    if (skip && it->first == *skip) continue;
    const CellSize other = item_cell_size(it->second);
    const std::int32_t oc = (it->first - grid->base) % 8, orow = (it->first - grid->base) / 8;
    if (overlaps(column, row, w, h, oc, orow, other.w, other.h)) return false;
  }
  return true;
}

bool item_may_go_to(const SlotItems& inventory, std::uint8_t open_blocks, std::uint8_t target, std::uint16_t index,
                    std::uint8_t group, std::uint8_t from) {
  // Worn and store slots hold one item whatever its footprint, so only occupancy counts here.
  if (target < kBagFirst || target > kExpansionLast) return target == from || !inventory.contains(target);
  // The block number counts from 0 and open_blocks is a count: slot 110 lies in block 1 and needs
  // at least two open blocks.
  if (is_expansion_slot(target) && (target - kExpansionFirst) / 32 >= open_blocks) return false;
  const CellSize size = item_cell_size(group, index);
  return item_fits_at(inventory, target, size.w, size.h, from);
}

bool grid_item_fits(const WindowGrid& grid, std::int32_t column, std::int32_t row, const items::Item& item,
                    std::optional<std::uint8_t> skip) {
  if (!grid.has_cells()) return false;
  const CellSize size = item_cell_size(item);
  // Compared against the room left, so a column or row near the integer limit cannot overflow.
  if (column < 0 || row < 0 || size.w > grid.columns - column || size.h > grid.rows - row) return false;
  // has_cells has already ruled out zero columns, so the remainder and the division by
  // grid.columns below are defined.
  for (const auto& [slot, other] : grid.items) {
    if (skip && slot == *skip) continue;
    const CellSize o = item_cell_size(other);
    if (overlaps(column, row, size.w, size.h, slot % grid.columns, slot / grid.columns, o.w, o.h)) return false;
  }
  return true;
}

GridPlacement trading_grid_placement(const DockLayout& layout, const WindowGrid& grid) {
  GridPlacement p;
  // The default placement has kind None, which callers test with shown() before using the origin.
  if (!layout.trading.present) return p;
  if (layout.kind == kOriginalLayout) {
    p.kind = GridPlacement::Kind::Free;
    p.x = grid.x + layout.trading.x;
    p.y = grid.y;
    return p;
  }
  const float e = layout.cell;
  if (layout.kind == kNoTradingKind) {
    const DockedSlot* slot = slot_showing(layout, Spot::dock(grid.kind));
    if (!slot) return p;
    const float g = slot->rect.x0 + slot->x_offset + 8.0f;
    p.kind = GridPlacement::Kind::Clipped;
    p.x = g;
    // Scrolling moves the origin up by whole rows while the clip stays put. With cells of 20 and a
    // scroll of 3, y is 39.2 - 60 = -20.8, so row 3 starts at 39.2.
    p.y = kDockedTop - static_cast<float>(slot->scroll) * e;
    p.scale = e / kCell;
    // The window shows 8 x 8 cells from kDockedTop; min and max keep the corners in order whatever
    // the sign of the cell size.
    p.clip = {std::min(g, g + 8.0f * e), std::min(kDockedTop, kDockedTop + 8.0f * e),
              std::max(g, g + 8.0f * e), std::max(kDockedTop, kDockedTop + 8.0f * e)};
    return p;
  }
  if (layout.kind > 3) return p;
  const DockedSlot* slot = slot_showing(layout, SpotKind::Dock);
  if (!slot) return p;
  float g = e;
  if (layout.kind == 1) {
    g = std::min(e, 29.0f);
    // The trade box grid sits lower than the others by a gap that grows with the cell: at g = 29
    // its top is 67 + 3 + 84 + 116 = 270.
    p.y = grid.kind == kTradeBoxGrid ? 67.0f + 3.0f + 84.0f + 4.0f * g : 67.0f;
  } else if (layout.kind == 2) {
    g = std::min(e, 30.0f);
    p.y = 110.0f;
  } else {
    p.y = 72.0f;
  }
  p.kind = GridPlacement::Kind::Free;
  // Half of 8 columns is 4 cells, so this centres the grid in its slot: a slot from 400 to 640
  // with g = 20 gives 520 - 80 = 440.
  p.x = std::round((slot->rect.x0 + slot->rect.x1) / 2.0f - 4.0f * g);
  p.scale = g / kCell;
  return p;
}

std::optional<PanelRect> grid_item_rect(std::int32_t columns, const GridPlacement& placement, std::uint8_t slot,
                                        const items::Item& item) {
  if (columns < 1) return std::nullopt;
  const CellSize size = item_cell_size(item);
  const float cell = placement.cell();
  const float ax = placement.x + cell * static_cast<float>(slot % columns);
  const float ay = placement.y + cell * static_cast<float>(slot / columns);
  // The far edge is computed from the cell number just as the next cell's near edge is, so
  // neighbouring rectangles meet without a gap.
  const float bx = placement.x + cell * static_cast<float>(slot % columns + size.w);
  const float by = placement.y + cell * static_cast<float>(slot / columns + size.h);
  return PanelRect{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

bool grid_item_visible(std::int32_t columns, const GridPlacement& placement, std::uint8_t slot, const items::Item& item) {
  if (columns < 1) return false;
  if (placement.kind != GridPlacement::Kind::Clipped) return true;
  // The dereference relies on the column check above, the one case in which grid_item_rect returns
  // nothing.
  const PanelRect r = *grid_item_rect(columns, placement, slot, item);
  const PanelRect& c = placement.clip;
  // Half a unit of slack absorbs float rounding at the clip edges. An item cut by more than that
  // counts as hidden, and grid_item_at then passes over it too.
  return r.x0 >= c.x0 - 0.5f && r.y0 >= c.y0 - 0.5f && r.x1 <= c.x1 + 0.5f && r.y1 <= c.y1 + 0.5f;
}

std::optional<std::uint8_t> grid_item_at(const WindowGrid& grid, const GridPlacement& placement, float x, float y) {
  if (!grid.has_cells() || !placement.shown()) return std::nullopt;
  for (const auto& [slot, item] : grid.items) {
    if (!grid_item_visible(grid.columns, placement, slot, item)) continue;
    if (grid_item_rect(grid.columns, placement, slot, item)->contains(x, y)) return slot;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> drop_slot_at(const WindowGrid& grid, const GridPlacement& placement, float x, float y) {
  if (!grid.has_cells() || !placement.shown()) return std::nullopt;
  // Rows scrolled out of view still have valid cell numbers, so the clip has to be tested before
  // the cell arithmetic.
  if (placement.kind == GridPlacement::Kind::Clipped && !placement.clip.contains(x, y)) return std::nullopt;
  const float cell = placement.cell();
  // Written as a negation so that a NaN cell size is refused along with zero and negative ones.
  if (!(cell > 0.0f)) return std::nullopt;
  const std::int32_t c = floor_to_i32((x - placement.x) / cell), r = floor_to_i32((y - placement.y) / cell);
  if (c < 0 || c >= grid.columns || r < 0 || r >= grid.rows) return std::nullopt;
  // The product is taken in 64 bits, then refused if it does not fit a slot number: with 8
  // columns, row 32 would give slot 256.
  const std::int64_t slot = std::int64_t{r} * grid.columns + c;
  if (slot > 255) return std::nullopt;
  return static_cast<std::uint8_t>(slot);
}

bool over_trading_column(const DockLayout& layout, float x, float y) {
  // The negated test also turns away a NaN y.
  if (!(y < kColumnBottom)) return false;
  std::vector<std::pair<float, float>> spans;
  if (layout.kind == kOriginalLayout) {
    if (layout.trading.present) {
      // When the extra column is present, one span runs from its left edge to the right edge of
      // the main column.
      const float from = layout.trading_extra.present ? layout.trading_extra.x : layout.trading.x;
      spans.emplace_back(from, layout.trading.x + kColumnWidth);
    }
  } else {
    spans = side_panel_spans(layout.slots);
  }
  return std::any_of(spans.begin(), spans.end(), [&](const auto& s) { return s.first <= x && x < s.second; });
}

std::int32_t floor_to_i32(float v) {
  if (std::isnan(v)) return 0;
  // Converting an out-of-range float to an integer is undefined, so the limits are tested first.
  // They are tested in double, which holds both exactly; a float would round the upper one up to
  // 2147483648.
  const double f = std::floor(static_cast<double>(v));
  if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(f);
}

std::pair<std::int32_t, std::int32_t> item_cell_at_pointer(const GridPlacement& placement, std::uint8_t group,
                                                            std::uint16_t index, float x, float y) {
  const CellSize size = item_cell_size(group, index);
  const float cell = placement.cell();
  // Half of the extra width is taken off before flooring. With a 2-wide item and the pointer 3.4
  // cells in, 3.4 - 0.5 = 2.9 gives column 2, so the item covers columns 2 and 3; a 1-wide item
  // takes the cell under the pointer.
  return {floor_to_i32((x - placement.x) / cell - static_cast<float>(size.w - 1) / 2.0f),
          floor_to_i32((y - placement.y) / cell - static_cast<float>(size.h - 1) / 2.0f)};
}

}  // namespace orv::windows
