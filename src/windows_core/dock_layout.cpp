/*
 * Works out from Open where the windows at the right edge stand, without changing any state.
 * dock_slots picks one of two builders: columns packed leftwards from the edge, or two slots that
 * copy the panels kept in Open. The edge and slot lookups read the resulting record.
 */
#include "windows_core/dock_layout.hpp"

#include "windows_core/grid_queries.hpp"

#include <cmath>

namespace orv::windows {

// Never returns 254, the mark of the original layout, so a docked layout that stores this value is
// always recognised as docked.
std::uint8_t window_kind_of(std::string_view name) {
  if (is_store_window_name(name)) return 0;
  if (name == "trade") return 1;
  if (name == "zaldrin") return 2;
  if (name == "market") return 3;
  return kNoTradingKind;
}

namespace {

bool shows_second_column(const SideWindow& side) {
  return side.name == "market" || find_grid(side, kExpandedVaultGrid) != nullptr;
}

DockLayout original_layout(const Open& open) {
  DockLayout d;
  d.kind = kOriginalLayout;
  float next = open.dock.right_edge > 0.0f ? open.dock.right_edge : 640.0f;
  // Each call claims the next column to the left, so the order of the calls is the order on
  // screen. From an edge at 640, the first three columns start at 450, 260 and 70.
  auto take = [&](DockColumn& c) {
    next -= kColumnWidth;
    c = {true, next};
  };
  if (open.inventory_open && open.expanded_open) {
    // The Expanded Inventory stands left of the character window, or right beside the inventory.
    if (open.character_open) {
      take(d.character);
      take(d.expanded);
      take(d.inventory);
    } else {
      take(d.inventory);
      take(d.expanded);
    }
    if (open.side) take(d.trading);
    return d;
  }
  if (open.character_open) take(d.character);
  if (open.inventory_open) take(d.inventory);
  if (open.side) {
    take(d.trading);
    if (shows_second_column(*open.side)) take(d.trading_extra);
  }
  return d;
}

float centre(const PanelRect& r) { return (r.x0 + r.x1) / 2.0f; }

DockLayout docked_layout(const Open& open) {
  DockLayout d;
  d.kind = open.side ? window_kind_of(open.side->name) : kNoTradingKind;
  const SlotPair pair = current_slot_pair(open);
  for (std::size_t i = 0; i < 2; ++i) d.slots[i] = {pair[i], open.dock.panels[i], 0.0f, open.dock.first_rows[i]};
  d.cell = open.dock.cell;
  d.inventory = {true, open.dock.panels[1].x0};
  if (const DockedSlot* s = slot_showing(d, SpotKind::Dock)) d.trading = {true, s->rect.x0};
  // Centres a 190-unit column in the slot: a slot from 400 to 640 has its centre at 520, so the
  // column starts at 425.
  if (const DockedSlot* s = slot_showing(d, SpotKind::Stats)) d.character = {true, centre(s->rect) - kColumnWidth / 2.0f};
  return d;
}

}  // namespace

// The docked layout needs the inventory open; a frame that closed it shows the original layout.
DockLayout dock_slots(const Open& open) {
  return open.dock.docked && open.inventory_open ? docked_layout(open) : original_layout(open);
}

std::optional<float> docked_windows_edge(const Open& open) {
  const DockLayout d = dock_slots(open);
  std::optional<float> best;
  auto consider = [&](float x) {
    // Without this, a NaN seen first would stay, since no later x compares less than it.
    if (std::isnan(x)) return;  // a NaN never wins
    if (!best || x < *best) best = x;
  };
  if (!d.docked()) {
    for (const DockColumn* c : {&d.inventory, &d.trading, &d.character, &d.trading_extra, &d.expanded})
      if (c->present) consider(c->x);
  } else {
    for (const DockedSlot& s : d.slots)
      if (s.spot.kind != SpotKind::None) consider(s.rect.x0);
  }
  return best;
}

// The pointer refers into the layout passed in, so it must not be kept beyond that layout's life.
const DockedSlot* slot_showing(const DockLayout& layout, SpotKind kind) {
  for (const DockedSlot& s : layout.slots)
    if (s.spot.kind == kind) return &s;
  return nullptr;
}

const DockedSlot* slot_showing(const DockLayout& layout, Spot spot) {
  for (const DockedSlot& s : layout.slots)
    if (same_spot(s.spot, spot)) return &s;
  return nullptr;
}

}  // namespace orv::windows
