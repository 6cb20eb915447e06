#pragma once
// The grid arithmetic of the bag, the expansion blocks and the side window's grids: whether an
// item of its cell size fits at a slot, where a side-window grid lies on the canvas under the
// current layout, which of its items lies under a point, and whether a point is over the side
// window's column. Cells are 20 canvas units at scale 1. Pure functions; they allocate nothing
// but the spans of over_trading_column.
#include "items/item.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace orv::windows {

inline constexpr float kCell = 20.0f;
// The top of a docked grid's first row, and the canvas y from which no window column counts.
inline constexpr float kDockedTop = 39.2f;
inline constexpr float kColumnBottom = 433.0f;

// An item's size in cells from the item model table; 1 x 1 for a kind the table lacks.
struct CellSize {
  std::int32_t w = 1, h = 1;
  bool known = false;  // the table has the kind
};
CellSize item_cell_size(std::uint8_t group, std::uint16_t index);
inline CellSize item_cell_size(const items::Item& item) { return item_cell_size(item.group, item.index); }

// Whether an item of w x h cells can have its top-left cell at the inventory slot (bag 12..75 or
// expansion 76..203), given the items already there; `skip` is a slot whose item is ignored.
bool item_fits_at(const SlotItems& inventory, std::uint8_t slot, std::int32_t w, std::int32_t h,
                  std::optional<std::uint8_t> skip = std::nullopt);

// Whether the item now at `from` may go to `target`: worn and store slots when empty (or its own),
// bag and open expansion slots when it fits there.
bool item_may_go_to(const SlotItems& inventory, std::uint8_t open_blocks, std::uint8_t target, std::uint16_t index,
                    std::uint8_t group, std::uint8_t from);

// The same test for a side-window grid by column and row.
bool grid_item_fits(const WindowGrid& grid, std::int32_t column, std::int32_t row, const items::Item& item,
                    std::optional<std::uint8_t> skip = std::nullopt);

// Where a side-window grid lies: not shown, freely placed, or clipped to the visible rows of a
// scrolled docked grid. Cell (c, r) covers x from x + 20 scale c to x + 20 scale (c + 1).
struct GridPlacement {
  enum class Kind : std::uint8_t { None, Free, Clipped };
  Kind kind = Kind::None;
  float x = 0.0f, y = 0.0f, scale = 1.0f;  // origin
  PanelRect clip;                          // Clipped only
  bool shown() const { return kind != Kind::None; }
  float cell() const { return kCell * scale; }
  friend bool operator==(const GridPlacement&, const GridPlacement&) = default;
};

GridPlacement trading_grid_placement(const DockLayout& layout, const WindowGrid& grid);

// An item's rectangle in a placed grid (from its slot and cell size); none for a grid without
// columns.
std::optional<PanelRect> grid_item_rect(std::int32_t columns, const GridPlacement& placement, std::uint8_t slot,
                                        const items::Item& item);

// Whether the item at a grid slot lies wholly inside the shown part of its grid.
bool grid_item_visible(std::int32_t columns, const GridPlacement& placement, std::uint8_t slot, const items::Item& item);

// The slot of the grid's item under the canvas point (edges count; the lower slot wins).
std::optional<std::uint8_t> grid_item_at(const WindowGrid& grid, const GridPlacement& placement, float x, float y);

// The grid slot of the cell under the canvas point, occupied or not (none outside the cells shown).
std::optional<std::uint8_t> drop_slot_at(const WindowGrid& grid, const GridPlacement& placement, float x, float y);

// Whether the canvas point lies over the side window's column (never at y 433 or below).
bool over_trading_column(const DockLayout& layout, float x, float y);

// floor(v) as a 32-bit integer, saturating at its range; a NaN gives 0.
std::int32_t floor_to_i32(float v);

// The top-left cell an item of that kind takes when the pointer holds it by its centre; may lie
// outside the grid.
std::pair<std::int32_t, std::int32_t> item_cell_at_pointer(const GridPlacement& placement, std::uint8_t group,
                                                            std::uint16_t index, float x, float y);

}  // namespace orv::windows
