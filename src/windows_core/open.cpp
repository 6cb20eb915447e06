/*
 * Builds side-window grids, finds them by kind, and keeps the rules of the open-window record:
 * what ends with the side window, how the Expanded Vault is parked and restored, and which spots
 * the docked layout can show. The spot functions build on each other: window_code_list gives the
 * side window's spots, spot_choices adds the inventory's, and current_slot_pair falls back on
 * default_slot_pair. State lives in the Open passed in.
 */
#include "windows_core/open.hpp"

#include "engine/log/log.hpp"
#include "windows_core/log_target.hpp"

#include <algorithm>
#include <array>

namespace orv::windows {

std::optional<WindowGrid> make_window_grid(std::uint8_t kind, float x, float y, std::int32_t columns, std::int32_t rows,
                                           std::uint8_t first_slot) {
  if (columns < 1 || rows < 1) {
    ORV_LOG(info, kLog, "windows: a grid of kind {} with {} x {} cells is refused", kind, columns, rows);
    return std::nullopt;
  }
  WindowGrid g;
  g.x = x;
  g.y = y;
  g.columns = columns;
  g.rows = rows;
  g.kind = kind;
  g.first_slot = first_slot;
  return g;
}

bool is_trading_window(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kNames = {"shop", "vault", "zaldrin", "trade",
                                                             "store", "market", "purchase"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// The view points into the side window's own string, so it must not be used after the window
// closes or is replaced.
std::string_view side_name(const Open& open) { return open.side ? std::string_view(open.side->name) : std::string_view(); }

bool side_is(const Open& open, std::string_view name) { return open.side && open.side->name == name; }

const WindowGrid* find_grid(const SideWindow& side, std::uint8_t kind) {
  for (const WindowGrid& g : side.grids)
    if (g.kind == kind) return &g;
  return nullptr;
}

WindowGrid* find_grid(SideWindow& side, std::uint8_t kind) {
  for (WindowGrid& g : side.grids)
    if (g.kind == kind) return &g;
  return nullptr;
}

bool has_expanded_vault(const SideWindow& side) {
  return side.parked.has_value() || find_grid(side, kExpandedVaultGrid) != nullptr;
}

bool held_from_expansion(const Open& open) {
  return open.held.held && open.held.kind == kOwnInventory && is_expansion_slot(open.held.slot);
}

// The talk, the pending move and the docking state are left as they are.
void close_side_window(Open& open) {
  open.side.reset();
  open.held.held = false;
  open.repair_mode = false;
  open.click_blocking = false;
  open.recovery_pending = false;
}

void toggle_expanded_vault(Open& open, bool show) {
  // This also guarantees that a side window exists, which the dereference below needs.
  if (!side_is(open, "vault")) return;
  SideWindow& side = *open.side;
  if (show) {
    open.expanded_open = false;
    if (side.parked) {
      side.grids.push_back(std::move(*side.parked));
      // Moving the grid out does not empty the optional. Without the reset it would still count as
      // parked, and the next show would add a second grid.
      side.parked.reset();
    }
    return;
  }
  auto it = std::find_if(side.grids.begin(), side.grids.end(), [](const WindowGrid& g) { return g.kind == kExpandedVaultGrid; });
  if (it == side.grids.end()) return;
  // The grid is moved out before the erase, which destroys the element and invalidates the
  // iterator.
  side.parked = std::move(*it);
  side.grids.erase(it);
  // The held item's source grid is no longer listed, so the hand must not go on referring to it.
  if (open.held.held && open.held.kind == kExpandedVaultGrid) open.held.held = false;
}

std::vector<Spot> window_code_list(const Open& open) {
  std::vector<Spot> out;
  if (!open.side) return out;
  const SideWindow& side = *open.side;
  if (side.name == "market") return {Spot::dock(kMarketGrid)};
  if (side.name == "vault") {
    // The Expanded Vault is only noted in the loop and added after it, so its spot stays last and
    // does not move when toggled: grids 2 and 251, or 2 with 251 parked, both give Dock 2, Dock
    // 251.
    bool expanded = side.parked.has_value();
    for (const WindowGrid& g : side.grids) {
      if (g.kind == kVaultGrid) out.push_back(Spot::dock(kVaultGrid));
      if (g.kind == kExpandedVaultGrid) expanded = true;
    }
    if (expanded) out.push_back(Spot::dock(kExpandedVaultGrid));
    return out;
  }
  for (const WindowGrid& g : side.grids) out.push_back(Spot::dock(g.kind));
  return out;
}

std::vector<Spot> spot_choices(const Open& open, bool packs_open) {
  std::vector<Spot> out;
  if (open.side) {
    out = window_code_list(open);
    out.push_back(Spot::equip());
    out.push_back(Spot::bag());
  } else {
    out = {Spot::equip(), Spot::stats(), Spot::bag()};
  }
  if (packs_open) {
    out.push_back(Spot::pack(1));
    out.push_back(Spot::pack(2));
  }
  return out;
}

SlotPair default_slot_pair(const Open& open) {
  if (open.side) {
    const std::vector<Spot> codes = window_code_list(open);
    // A side window without grids yields no spots, unless it is the market or a vault with a
    // parked grid; front() on an empty list would be undefined.
    if (!codes.empty()) return {codes.front(), Spot::bag()};
  }
  return {Spot::equip(), Spot::bag()};
}

SlotPair current_slot_pair(const Open& open) {
  const SlotPair& stored = open.dock.slots;
  // One chosen slot is enough to keep the stored pair whole, so the other may still be returned as
  // Auto.
  if (stored[0].kind != SpotKind::Auto || stored[1].kind != SpotKind::Auto) return stored;
  return default_slot_pair(open);
}

}  // namespace orv::windows
