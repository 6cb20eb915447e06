/*
 * Works out the left edges of the windows docked at the right of the canvas, either as columns
 * counted down from the canvas width or from the two panel rectangles of the optimized layout.
 * dock_slots picks the layout by whether the state carries optimized panels, and
 * docked_windows_edge reduces its result to the smallest edge. Nothing is kept between calls.
 */
#include "ui/dock_slots.hpp"

#include <algorithm>
#include <cmath>

namespace orv::ui {

std::uint8_t window_kind_of(std::string_view name) {
  if (name == "store" || name == "purchase") return 0;
  if (name == "trade") return 1;
  if (name == "zaldrin") return 2;
  if (name == "market") return 3;
  return kNoTradingKind;
}

namespace {

DockSlots column_layout(const DockState& s) {
  // A width of zero, below zero or NaN fails the test and gives 640.
  const float w = s.canvas_width > 0.0f ? s.canvas_width : 640.0f;
  DockSlots d;
  d.kind = kColumnLayoutKind;
  if (s.inventory_open && s.expanded_open) {
    // The Expanded Inventory sits left of the character window, or right beside the inventory.
    float next = w;
    auto take = [&] { return next -= kDockColumnWidth; };
    if (s.character_open) {
      d.character = take();
      d.expanded = take();
      d.inventory = take();
    } else {
      d.inventory = take();
      d.expanded = take();
    }
    if (s.trading) d.trading = take();
    return d;
  }
  float next = w;
  // Each call moves the edge one column left and returns it, so the order of the calls is the
  // order on screen: at 640 wide, inventory 450, trading 260 and its second column 70.
  auto take = [&] { return next -= kDockColumnWidth; };
  if (s.character_open) d.character = take();
  if (s.inventory_open) d.inventory = take();
  if (s.trading) {
    d.trading = take();
    const bool second_column = s.trading->name == "market" ||
                               std::find(s.trading->grid_kinds.begin(), s.trading->grid_kinds.end(),
                                         kExpandedVaultGrid) != s.trading->grid_kinds.end();
    if (second_column) d.trading_extra = take();
  }
  return d;
}

float centre(const PanelRect& r) { return (r.x0 + r.x1) / 2.0f; }

DockSlots optimized_layout(const DockState& s) {
  const OptimizedPanels& o = *s.optimized;
  DockSlots d;
  // Two zero content codes mean that no panels were chosen; the left one then comes from the
  // trading window's first code, or is the equipment.
  if (s.panels[0] != 0 || s.panels[2] != 0) {
    d.panels = s.panels;
  } else if (!s.trading || !s.trading->first_code) {
    d.panels = {kPanelEquipment, 0, kPanelBag, 0};
  } else {
    d.panels = {(*s.trading->first_code)[0], (*s.trading->first_code)[1], kPanelBag, 0};
  }
  d.kind = s.trading ? window_kind_of(s.trading->name) : kNoTradingKind;
  d.inventory = o.right.x0;
  const std::uint8_t left = d.panels[0], right = d.panels[2];
  if (left == kPanelVault || right == kPanelVault) d.trading = left == kPanelVault ? o.left.x0 : o.right.x0;
  // Taking off 95, half a column, centres the window in its panel: a panel from 0 to 300 gives 55.
  if (left == kPanelStats || right == kPanelStats)
    d.character = (left == kPanelStats ? centre(o.left) : centre(o.right)) - 95.0f;
  d.optimized = o;
  d.scroll = s.scroll;
  return d;
}

}  // namespace

DockSlots dock_slots(const DockState& state) {
  return state.optimized ? optimized_layout(state) : column_layout(state);
}

std::optional<float> docked_windows_edge(const DockState& state) {
  const DockSlots s = dock_slots(state);
  std::optional<float> best;
  auto consider = [&](float x) {
    if (std::isnan(x)) return;  // a NaN never wins
    if (!best || x < *best) best = x;
  };
  // window_kind_of never returns 254, so an optimized layout cannot be taken for columns.
  if (s.kind == kColumnLayoutKind) {
    for (const auto& slot : {s.inventory, s.trading, s.character, s.trading_extra, s.expanded})
      if (slot) consider(*slot);
  } else if (s.optimized) {
    if (s.panels[0] != kPanelEmpty) consider(s.optimized->left.x0);
    if (s.panels[2] != kPanelEmpty) consider(s.optimized->right.x0);
  }
  return best;
}

}  // namespace orv::ui
