// Where the docked windows stand: columns packed from the right edge, or the two docking slots.
#include "windows_core/dock_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::windows {
namespace {

Open column_open(bool inventory, bool expanded, bool character) {
  Open o;
  o.inventory_open = inventory;
  o.expanded_open = expanded;
  o.character_open = character;
  return o;
}

SideWindow docked_side(std::string name, std::vector<std::uint8_t> grids = {}) {
  SideWindow s;
  s.name = std::move(name);
  for (std::uint8_t k : grids) s.grids.push_back(*make_window_grid(k, 0, 0, 8, 15));
  return s;
}

TEST(DockLayout, ColumnsPackedFromTheRight) {
  DockLayout d = dock_slots(column_open(true, false, false));
  EXPECT_FALSE(d.docked());
  EXPECT_EQ(d.inventory, (DockColumn{true, 450.0f}));
  EXPECT_EQ(docked_windows_edge(column_open(true, false, false)), 450.0f);

  d = dock_slots(column_open(true, false, true));
  EXPECT_EQ(d.character.x, 450.0f);
  EXPECT_EQ(d.inventory.x, 260.0f);
  EXPECT_EQ(docked_windows_edge(column_open(true, false, true)), 260.0f);

  // The Expanded Inventory without the inventory docks nothing.
  d = dock_slots(column_open(false, true, false));
  EXPECT_FALSE(d.expanded.present);
  EXPECT_FALSE(d.inventory.present);
  EXPECT_FALSE(docked_windows_edge(column_open(false, true, false)));
}

TEST(DockLayout, ExpandedInventoryAndSideWindows) {
  Open o = column_open(true, true, true);
  o.side = docked_side("vault", {kVaultGrid});
  DockLayout d = dock_slots(o);
  EXPECT_EQ(d.character.x, 450.0f);
  EXPECT_EQ(d.expanded.x, 260.0f);
  EXPECT_EQ(d.inventory.x, 70.0f);
  EXPECT_EQ(d.trading.x, -120.0f);  // past the canvas's left edge, not clamped
  EXPECT_FALSE(d.trading_extra.present);
  EXPECT_EQ(docked_windows_edge(o), -120.0f);

  o.character_open = false;
  d = dock_slots(o);
  EXPECT_EQ(d.inventory.x, 450.0f);
  EXPECT_EQ(d.expanded.x, 260.0f);
  EXPECT_EQ(d.trading.x, 70.0f);

  // The market and a listed Expanded Vault take a second column; a parked one does not.
  Open market = column_open(true, false, false);
  market.side = docked_side("market");
  d = dock_slots(market);
  EXPECT_EQ(d.inventory.x, 450.0f);
  EXPECT_EQ(d.trading.x, 260.0f);
  EXPECT_EQ(d.trading_extra, (DockColumn{true, 70.0f}));
  Open vault = column_open(true, false, false);
  vault.side = docked_side("vault", {kVaultGrid, kExpandedVaultGrid});
  EXPECT_EQ(dock_slots(vault).trading_extra.x, 70.0f);
  toggle_expanded_vault(vault, false);
  EXPECT_FALSE(dock_slots(vault).trading_extra.present);
}

TEST(DockLayout, RightEdge) {
  for (float w : {0.0f, -5.0f}) {
    Open o = column_open(true, false, false);
    o.dock.right_edge = w;
    EXPECT_EQ(dock_slots(o).inventory.x, 450.0f) << w;
  }
  Open wide = column_open(true, false, false);
  wide.dock.right_edge = 800;
  EXPECT_EQ(dock_slots(wide).inventory.x, 610.0f);
}

TEST(DockLayout, DockingSlots) {
  Open o = column_open(true, false, false);
  o.dock.docked = true;
  o.dock.panels = {PanelRect{300, 0, 470, 429}, PanelRect{470, 0, 640, 429}};
  o.dock.first_rows = {4, 5};
  o.dock.cell = 19;
  DockLayout d = dock_slots(o);
  EXPECT_EQ(d.kind, kNoTradingKind);
  EXPECT_EQ(d.slots[0].spot, Spot::equip()) << "Auto/Auto: the default pair";
  EXPECT_EQ(d.slots[1].spot, Spot::bag());
  EXPECT_EQ(d.slots[0].rect, o.dock.panels[0]);
  EXPECT_EQ(d.slots[1].scroll, 5);
  EXPECT_EQ(d.cell, 19.0f);
  EXPECT_EQ(d.inventory.x, 470.0f);
  EXPECT_FALSE(d.trading.present);
  EXPECT_EQ(docked_windows_edge(o), 300.0f);

  // A stored pair wins; the stats slot places the character window at its centre - 95.
  o.dock.slots = {Spot::stats(), Spot::dock(kVaultGrid)};
  d = dock_slots(o);
  EXPECT_EQ(d.character.x, 385.0f - 95.0f);
  EXPECT_EQ(d.trading.x, 470.0f);

  // A side window without a stored pair: its first dock spot in slot 0, and its trading kind.
  o.dock.slots = {};
  o.side = docked_side("market");
  d = dock_slots(o);
  EXPECT_EQ(d.kind, 3);
  EXPECT_EQ(d.slots[0].spot, Spot::dock(kMarketGrid));
  EXPECT_EQ(d.slots[1].spot, Spot::bag());
  EXPECT_EQ(d.trading.x, 300.0f);
  o.side = docked_side("vault");
  EXPECT_EQ(dock_slots(o).slots[0].spot, Spot::equip()) << "a vault without grids has no dock spot";
  EXPECT_EQ(dock_slots(o).kind, kNoTradingKind);

  // Both slots closed: nothing docked, yet the inventory still reports the right panel's x0.
  o.dock.slots = {Spot::none(), Spot::none()};
  EXPECT_FALSE(docked_windows_edge(o));
  EXPECT_EQ(dock_slots(o).inventory, (DockColumn{true, 470.0f}));

  // The inventory closed this frame: the original layout until the layout system runs.
  o.inventory_open = false;
  EXPECT_FALSE(dock_slots(o).docked());
}

TEST(DockLayout, NaNEdgeNeverWins) {
  Open o = column_open(true, false, false);
  o.dock.docked = true;
  o.dock.panels = {PanelRect{std::nanf(""), 0, 100, 0}, PanelRect{470, 20, 640, 429}};
  EXPECT_EQ(docked_windows_edge(o), 470.0f);
}

TEST(DockLayout, WindowKinds) {
  for (const auto& [name, kind] : std::vector<std::pair<std::string, int>>{
           {"store", 0}, {"purchase", 0}, {"trade", 1}, {"zaldrin", 2}, {"market", 3}, {"vault", 255}, {"shop", 255}})
    EXPECT_EQ(window_kind_of(name), kind) << name;
}

}  // namespace
}  // namespace orv::windows
