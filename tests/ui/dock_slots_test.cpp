// Docking columns and panels at the canvas's right edge.
#include "ui/dock_slots.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::ui {
namespace {

// Checks where windows dock at the right of the canvas, by building a DockState by hand and
// comparing what dock_slots and docked_windows_edge return for it. Without optimized panels, open
// windows become columns 190 wide, packed leftwards from the canvas width. With them, two fixed
// panels and the codes of their contents decide the positions. The edge is the left side of the
// leftmost docked window, or empty when nothing is docked.
DockState columns(bool inventory, bool expanded, bool character) {
  DockState s;
  s.inventory_open = inventory;
  s.expanded_open = expanded;
  s.character_open = character;
  return s;
}

// Leaves the panel codes empty; the tests on optimized panels that need them build the window
// directly.
TradingWindow trading(std::string name, std::vector<std::uint8_t> grids = {}) {
  return TradingWindow{std::move(name), std::move(grids), std::nullopt};
}

TEST(DockSlots, ColumnsPackedFromTheRight) {
  DockSlots d = dock_slots(columns(true, false, false));
  EXPECT_EQ(d.kind, kColumnLayoutKind);
  // 640 - 190 = 450, and each further column lies another 190 to the left: 260, 70, -120.
  EXPECT_EQ(d.inventory, 450.0f);
  EXPECT_EQ(docked_windows_edge(columns(true, false, false)), 450.0f);

  d = dock_slots(columns(true, false, true));
  EXPECT_EQ(d.character, 450.0f);
  EXPECT_EQ(d.inventory, 260.0f);
  EXPECT_EQ(docked_windows_edge(columns(true, false, true)), 260.0f);

  // The Expanded Inventory without the inventory docks nothing.
  d = dock_slots(columns(false, true, false));
  EXPECT_FALSE(d.expanded);
  EXPECT_FALSE(d.inventory);
  EXPECT_FALSE(docked_windows_edge(columns(false, true, false)));
}

TEST(DockSlots, ExpandedInventoryAndTradingWindows) {
  DockState s = columns(true, true, true);
  s.trading = trading("vault");
  DockSlots d = dock_slots(s);
  EXPECT_EQ(d.character, 450.0f);
  EXPECT_EQ(d.expanded, 260.0f);
  EXPECT_EQ(d.inventory, 70.0f);
  EXPECT_EQ(d.trading, -120.0f);  // past the canvas's left edge, not clamped
  EXPECT_FALSE(d.trading_extra);
  EXPECT_EQ(docked_windows_edge(s), -120.0f);

  s.character_open = false;
  d = dock_slots(s);
  // The order depends on the character window. With it open, the expanded inventory stood to the
  // right of the inventory; without it, the inventory takes the rightmost column and the expanded
  // one follows.
  EXPECT_EQ(d.inventory, 450.0f);
  EXPECT_EQ(d.expanded, 260.0f);
  EXPECT_EQ(d.trading, 70.0f);

  // The market and the Expanded Vault take a second column.
  DockState market = columns(true, false, false);
  market.trading = trading("market");
  d = dock_slots(market);
  EXPECT_EQ(d.inventory, 450.0f);
  EXPECT_EQ(d.trading, 260.0f);
  EXPECT_EQ(d.trading_extra, 70.0f);
  DockState vault = columns(true, false, false);
  vault.trading = trading("vault", {0, kExpandedVaultGrid});
  EXPECT_EQ(dock_slots(vault).trading_extra, 70.0f);
  // The grid list decides, not the name: the same vault without the expanded grid takes a single
  // column.
  vault.trading = trading("vault", {0});
  EXPECT_FALSE(dock_slots(vault).trading_extra);
}

TEST(DockSlots, CanvasWidth) {
  // A width of zero or less falls back to 640, which gives 450 again.
  for (float w : {0.0f, -5.0f}) {
    DockState s = columns(true, false, false);
    s.canvas_width = w;
    EXPECT_EQ(dock_slots(s).inventory, 450.0f) << w;
  }
  DockState wide = columns(true, false, false);
  wide.canvas_width = 800;
  EXPECT_EQ(dock_slots(wide).inventory, 610.0f);
}

TEST(DockSlots, OptimizedPanels) {
  DockState s;
  s.optimized = OptimizedPanels{{300, 20, 470, 429}, {470, 20, 640, 429}, {1, 2, 3}};
  s.scroll = {4, 5};
  DockSlots d = dock_slots(s);
  EXPECT_EQ(d.kind, kNoTradingKind);
  // With no stored contents the left panel shows equipment and the right one the bag. The array
  // holds two numbers for each panel, left panel first.
  EXPECT_EQ(d.panels, (std::array<std::uint8_t, 4>{kPanelEquipment, 0, kPanelBag, 0}));
  EXPECT_EQ(d.inventory, 470.0f);
  EXPECT_FALSE(d.trading);
  EXPECT_EQ(d.optimized, s.optimized);
  EXPECT_EQ(d.scroll, s.scroll);
  EXPECT_EQ(docked_windows_edge(s), 300.0f);

  // Stored contents win; the stats panel places the character window at its centre - 95.
  s.panels = {kPanelStats, 0, kPanelVault, 1};
  d = dock_slots(s);
  // The stats panel is on the left, whose centre is (300 + 470) / 2 = 385. Half a column less puts
  // the window at 290.
  EXPECT_EQ(d.character, 385.0f - 95.0f);
  EXPECT_EQ(d.trading, 470.0f);

  // A trading window without stored contents: its first code on the left, its kind.
  s.panels = {};
  // The stored contents were cleared above, as they would otherwise win over these codes. The pair
  // fills the left panel, so the window docks at 300.
  s.trading = TradingWindow{"market", {}, std::array<std::uint8_t, 2>{6, 250}};
  d = dock_slots(s);
  EXPECT_EQ(d.kind, 3);
  EXPECT_EQ(d.panels, (std::array<std::uint8_t, 4>{6, 250, kPanelBag, 0}));
  EXPECT_EQ(d.trading, 300.0f);
  s.trading = TradingWindow{"vault", {}, std::nullopt};
  // Without codes the trading window changes nothing: the panels keep their defaults and no
  // trading kind is reported.
  EXPECT_EQ(dock_slots(s).panels, (std::array<std::uint8_t, 4>{kPanelEquipment, 0, kPanelBag, 0}));
  EXPECT_EQ(dock_slots(s).kind, kNoTradingKind);

  // Both panels empty: nothing docked, though the inventory still reports the right panel.
  s.panels = {kPanelEmpty, 0, kPanelEmpty, 0};
  EXPECT_EQ(dock_slots(s).inventory, 470.0f);
  EXPECT_FALSE(docked_windows_edge(s));
}

TEST(DockSlots, NaNEdgeNeverWins) {
  DockState s;
  // Comparisons with NaN are false, so a plain minimum could return it or not depending on the
  // order of its operands. The valid edge must win.
  s.optimized = OptimizedPanels{{std::nanf(""), 0, 100, 0}, {470, 20, 640, 429}, {}};
  EXPECT_EQ(docked_windows_edge(s), 470.0f);
}

TEST(DockSlots, WindowKinds) {
  EXPECT_EQ(window_kind_of("store"), 0);
  EXPECT_EQ(window_kind_of("purchase"), 0);
  EXPECT_EQ(window_kind_of("trade"), 1);
  EXPECT_EQ(window_kind_of("zaldrin"), 2);
  EXPECT_EQ(window_kind_of("market"), 3);
  // A name without a kind of its own gives 255.
  EXPECT_EQ(window_kind_of("vault"), 255);
}

}  // namespace
}  // namespace orv::ui
