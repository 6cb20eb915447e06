/*
 * Finds the docked slot and cell size for a trading window.
 */
#include "windows_core/trading_region.hpp"

#include <algorithm>

namespace orv::windows {

std::optional<TradingRegion> trading_region(const DockLayout& layout) {
  if (!layout.docked() || layout.kind > 3) return std::nullopt;
  const DockedSlot* slot = slot_showing(layout, SpotKind::Dock);
  if (!slot) return std::nullopt;
  float cell = layout.cell;
  // The caps only lower the cell: a trade cell of 35 becomes 29, while 25 stays.
  if (layout.kind == 1) cell = std::min(cell, 29.0f);
  else if (layout.kind == 2) cell = std::min(cell, 30.0f);
  return TradingRegion{slot->rect, layout.kind, cell};
}

}  // namespace orv::windows
