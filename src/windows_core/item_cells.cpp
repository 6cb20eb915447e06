/*
 * Lists a grid's items with the cells they cover, and searches grids for the first free place by
 * trying grid_item_fits at each cell.
 */
#include "windows_core/item_cells.hpp"

#include "windows_core/grid_geometry.hpp"

#include <algorithm>

namespace orv::windows {

std::vector<GridItemCell> grid_item_cells(const WindowGrid& grid, const HeldItem& held) {
  // At least one column keeps the remainder and division below defined.
  const std::int32_t columns = std::max(grid.columns, 1);
  std::vector<GridItemCell> out;
  out.reserve(grid.items.size());
  for (const auto& [slot, item] : grid.items) {
    const CellSize size = item_cell_size(item);
    // The entry points into the grid's own map, and the held mark needs both grid kind and slot to
    // match, since different grids use the same slot numbers.
    out.push_back({&item, slot, slot % columns, slot / columns, size.w, size.h,
                   held.held && held.kind == grid.kind && held.slot == slot});
  }
  return out;
}

std::optional<GridFit> first_fit_in_open_grids(const std::vector<WindowGrid>& grids, const WindowGrid* extra,
                                               std::string_view window, const items::Item& item) {
  const auto tried = [&](const WindowGrid& g) {
    if (g.kind == kTradeBoxGrid) return window == "trade";
    return g.kind == kVaultGrid || is_mix_box(g.kind) || g.kind == kExpandedVaultGrid;
  };
  const auto fit_in = [&](const WindowGrid& g) -> std::optional<GridFit> {
    if (!tried(g)) return std::nullopt;
    // Row-major order puts an item in the topmost free row first, then as far left as it fits.
    for (std::int32_t r = 0; r < g.rows; ++r)
      for (std::int32_t c = 0; c < g.columns; ++c)
        if (grid_item_fits(g, c, r, item)) return GridFit{&g, c, r};
    return std::nullopt;
  };
  for (const WindowGrid& g : grids)
    if (auto fit = fit_in(g)) return fit;
  if (extra) return fit_in(*extra);
  return std::nullopt;
}

}  // namespace orv::windows
