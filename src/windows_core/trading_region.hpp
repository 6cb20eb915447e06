#pragma once
// The panel region a trading window ("trade", "store", "purchase", "zaldrin", "market") takes in
// the docked (two-panel) layout: the slot that shows its grids, the layout's trading kind and the
// grid cell, capped as the grids are (29 for the trade, 30 for the combination machine).
#include "windows_core/dock_layout.hpp"

#include <cstdint>
#include <optional>

namespace orv::windows {

struct TradingRegion {
  PanelRect rect;
  std::uint8_t kind = 0;  // window_kind_of: 0 the stores, 1 the trade, 2 the machine, 3 the market
  float cell = 20.0f;
  friend bool operator==(const TradingRegion&, const TradingRegion&) = default;
};

// Nothing in the original layout, for a docked window without a trading kind, or while no slot
// shows the window's grids.
std::optional<TradingRegion> trading_region(const DockLayout& layout);

}  // namespace orv::windows
