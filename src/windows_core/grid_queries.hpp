#pragma once
// Questions the item clicks and the item pictures ask of the side window's grids: the item under a
// point, whether a point is over a placed grid, the items shown this frame (one at a time), which
// two items join one stack, and which side windows are personal stores.
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/open.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::windows {

// The (grid kind, slot) of the side window's item under a canvas point; the earlier grid wins.
std::optional<std::pair<std::uint8_t, std::uint8_t>> trading_item_at(const Open& open, float x, float y);

// Whether a canvas point lies over the cells of a placed grid (edges count; a clipped grid only
// within its clip rectangle).
bool point_over_grid(std::int32_t columns, std::int32_t rows, const GridPlacement& placement, float x, float y);

// As item_cell_at_pointer: the top-left cell an item held by its centre takes.
inline std::pair<std::int32_t, std::int32_t> grid_cell_at_pointer(std::uint16_t index, std::uint8_t group,
                                                                   const GridPlacement& placement, float x, float y) {
  return item_cell_at_pointer(placement, group, index, x, y);
}

// One item shown in a placed side-window grid.
struct PlacedItem {
  const items::Item* item = nullptr;
  PanelRect rect;
  std::uint8_t kind = 0;  // the grid's kind
  std::uint8_t slot = 0;
  float scale = 1.0f;
};

// Every visible item of every placed grid of the side window, grid by grid in list order, slots
// ascending; it walks the grids in place and, once it has reported the end, keeps reporting it.
// Open must outlive it and stay unchanged while it walks.
class PlacedItems {
 public:
  PlacedItems(const Open& open, const DockLayout& layout);
  std::optional<PlacedItem> next();

 private:
  const Open* open_;
  DockLayout layout_;
  std::size_t grid_ = 0;
  std::optional<std::uint8_t> after_;  // the last slot given in the current grid
  GridPlacement placement_;
  bool placed_ = false;
  bool done_ = false;
};
inline PlacedItems grid_items_on_screen(const Open& open, const DockLayout& layout) { return {open, layout}; }

// Whether item a, put on item b, joins its stack: arrows and bolts of one level; the potions of
// group 14 index 0..8 while both stacks hold fewer than 3.
bool items_stack(const items::Item& a, const items::Item& b);

// "store" and "purchase".
bool is_store_window_name(std::string_view name);

}  // namespace orv::windows
