#pragma once
// The items of a side-window grid cell by cell, and the first free place for an item in the open
// window's grids.
#include "items/item.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::windows {

// One item of a grid with the cells it covers.
struct GridItemCell {
  const items::Item* item = nullptr;
  std::uint8_t slot = 0;
  std::int32_t column = 0, row = 0;
  std::int32_t w = 1, h = 1;  // from the item model table, 1 x 1 for a kind it lacks
  bool held_source = false;   // the item on the pointer came from this cell
};

// The grid's items in slot order (a grid without columns counts as one column); the grid must
// outlive the result.
std::vector<GridItemCell> grid_item_cells(const WindowGrid& grid, const HeldItem& held);

struct GridFit {
  const WindowGrid* grid = nullptr;
  std::int32_t column = 0, row = 0;
};

// The first grid and cell where the item fits, rows from the top and each row from the left: the
// grids in their order, then `extra` when given. Grids of kinds 2, 3, 5..8 and 251 are tried, one
// of kind 1 only while the window is "trade".
std::optional<GridFit> first_fit_in_open_grids(const std::vector<WindowGrid>& grids, const WindowGrid* extra,
                                               std::string_view window, const items::Item& item);

}  // namespace orv::windows
