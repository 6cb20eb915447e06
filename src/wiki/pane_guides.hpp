#pragma once
// The guide page of the interface pane or docked window under a canvas point, for the look-up
// when no hot spot is registered there.
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "wiki/world_pick.hpp"

#include <optional>
#include <vector>

namespace orv::wiki {

// A spot of the interface: its label, its page and its canvas rectangle.
struct PaneSpot {
  std::string label;
  WikiTarget target;
  canvas::Virt rect;
};

// The docked windows' columns (the character window, the inventory, the NPC-side window, the
// expanded vault and the expanded inventory), each 190 wide and 429 high, in that order.
std::vector<PaneSpot> window_column_spots(const windows::Open& open);
// The top-most open pane of the guide table holding the point, else the first window column.
std::optional<PaneSpot> pane_spot_at(const ui::Panes& panes, const windows::Open& open, float x, float y);

}  // namespace orv::wiki
