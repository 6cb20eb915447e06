/*
 * Answers which side-window item is under a point and which items are on screen, by placing each
 * grid with trading_grid_placement and leaving the cell arithmetic to the grid geometry.
 * PlacedItems walks the same grids one item per call, keeping its position between calls. The
 * stacking and store-name rules at the end stand apart from the geometry.
 */
#include "windows_core/grid_queries.hpp"

#include <algorithm>

namespace orv::windows {

std::optional<std::pair<std::uint8_t, std::uint8_t>> trading_item_at(const Open& open, float x, float y) {
  const DockLayout layout = dock_slots(open);
  if (!open.side || !layout.trading.present) return std::nullopt;
  for (const WindowGrid& grid : open.side->grids) {
    const GridPlacement placement = trading_grid_placement(layout, grid);
    if (!placement.shown()) continue;
    if (const std::optional<std::uint8_t> slot = grid_item_at(grid, placement, x, y))
      return std::pair{grid.kind, *slot};
  }
  return std::nullopt;
}

bool point_over_grid(std::int32_t columns, std::int32_t rows, const GridPlacement& placement, float x, float y) {
  const float cell = placement.cell();
  const float cx = placement.x + static_cast<float>(columns) * cell, cy = placement.y + static_cast<float>(rows) * cell;
  float x0 = std::min(placement.x, cx), y0 = std::min(placement.y, cy);
  float x1 = std::max(placement.x, cx), y1 = std::max(placement.y, cy);
  // A clipped grid may extend past its window when scrolled, so its cells are cut down to the clip
  // rectangle.
  if (placement.kind == GridPlacement::Kind::Clipped) {
    const PanelRect& c = placement.clip;
    x0 = std::max(x0, c.x0);
    y0 = std::max(y0, c.y0);
    x1 = std::min(x1, c.x1);
    y1 = std::min(y1, c.y1);
    x0 = std::min(x0, x1);
    y0 = std::min(y0, y1);
  }
  return x0 <= x && x <= x1 && y0 <= y && y <= y1;
}

PlacedItems::PlacedItems(const Open& open, const DockLayout& layout) : open_(&open), layout_(layout) {}

std::optional<PlacedItem> PlacedItems::next() {
  if (done_ || !open_->side) {
    done_ = true;
    return std::nullopt;
  }
  const std::vector<WindowGrid>& grids = open_->side->grids;
  while (grid_ < grids.size()) {
    const WindowGrid& grid = grids[grid_];
    // The placement is worked out once per grid and kept over later calls, until the walk moves on
    // and clears placed_.
    if (!placed_) {
      placement_ = trading_grid_placement(layout_, grid);
      placed_ = true;
    }
    if (placement_.shown() && grid.has_cells()) {
      // The walk resumes after the last slot looked at, by key, so no map iterator has to be kept
      // between calls.
      auto it = after_ ? grid.items.upper_bound(*after_) : grid.items.begin();
      for (; it != grid.items.end(); ++it) {
        // Set before the visibility test, so a hidden item is passed for good and not looked at
        // again.
        after_ = it->first;
        if (!grid_item_visible(grid.columns, placement_, it->first, it->second)) continue;
        return PlacedItem{&it->second, *grid_item_rect(grid.columns, placement_, it->first, it->second), grid.kind,
                          it->first, placement_.scale};
      }
    }
    ++grid_;
    after_.reset();
    placed_ = false;
  }
  done_ = true;
  return std::nullopt;
}

bool items_stack(const items::Item& a, const items::Item& b) {
  if (a.group != b.group || a.index != b.index) return false;
  // Setting bit 3 maps both 7 and 15 to 15, so these two indexes stack, each only with its own
  // kind since the indexes already match.
  if (a.group == 4) return (a.index | 8) == 15 && a.level == b.level;
  if (a.group == 14) return a.index <= 8 && a.durability < 3 && b.durability < 3;
  return false;
}

bool is_store_window_name(std::string_view name) { return name == "store" || name == "purchase"; }

}  // namespace orv::windows
