// Bag and side-window grid arithmetic: fits, placements under both layouts, hits, columns.
#include "windows_core/grid_geometry.hpp"
#include "windows_core/item_kinds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::windows {
namespace {

using windows_test::one_by_one;
using windows_test::one_by_three;
using windows_test::two_by_two;

// Slots 12 to 75 are the bag, 8 columns by 8 rows, so slot 19 is column 7, row 0 and slot 66 is
// column 6, row 6. From 76 on come blocks of 32 slots, 8 columns by 4 rows each. An item must stay
// inside the bag or the one block that its slot lies in.
TEST(ItemFitsAt, BagAndBlockEdgesAndNeighbours) {
  const items::Item helm = two_by_two();
  SlotItems inv;
  EXPECT_FALSE(item_fits_at(inv, 19, 2, 2)) << "column 7 + 2 > 8";
  EXPECT_TRUE(item_fits_at(inv, 66, 2, 2)) << "row 6, column 6 of an empty bag";
  EXPECT_FALSE(item_fits_at(inv, 68, 2, 2)) << "row 7 + 2 > 8";
  EXPECT_FALSE(item_fits_at(inv, 92, 1, 3)) << "block 0 row 2 + 3 > 4";
  EXPECT_TRUE(item_fits_at(inv, 76 + 32 + 8, 1, 3)) << "block 1 row 1";
  // Slots 0 and 11 are worn slots, 204 is the first slot past four blocks (76 + 4 x 32), and 255
  // is the largest value a slot can hold.
  for (int slot : {0, 11, 204, 255}) EXPECT_FALSE(item_fits_at(inv, static_cast<std::uint8_t>(slot), 1, 1)) << slot;

  // A 2x2 at 57 (column 5, row 5) covers 57, 58, 65, 66: it blocks 66 but not 67 + 1.
  inv[57] = helm;
  EXPECT_FALSE(item_fits_at(inv, 66, 2, 2));
  EXPECT_FALSE(item_fits_at(inv, 58, 1, 1)) << "inside its rectangle, not at its slot";
  EXPECT_TRUE(item_fits_at(inv, 55, 2, 2)) << "beside it";
  // The last argument names a slot to leave out of the overlap test. Without it an item could not
  // be put back where it came from, or moved by one cell.
  EXPECT_TRUE(item_fits_at(inv, 57, 2, 2, 57)) << "its own rectangle is skipped";

  // Worn items and bag items never count in a block; block items not in the bag.
  SlotItems mixed{{0, helm}, {74, helm}, {76 + 32, helm}};
  // The helm at 108 is in block 1 and the one at 0 is worn, so neither can stand in the way in
  // block 0.
  EXPECT_TRUE(item_fits_at(mixed, 76, 2, 2)) << "the bag's last rows sit beside block 0";
  EXPECT_TRUE(item_fits_at(mixed, 12, 2, 2));
  // Slot 109 is column 1, row 0 of block 1, covered by the 2x2 item whose own slot is 108.
  EXPECT_FALSE(item_fits_at(mixed, 76 + 33, 1, 1));
}

// The arguments after the items are the number of open blocks, the target slot, the index before
// the group, and the slot the item comes from.
TEST(ItemMayGoTo, EquipmentBlocksAndOwnSlot) {
  const items::Item ring = one_by_one();
  SlotItems inv{{10, ring}, {20, ring}};
  EXPECT_TRUE(item_may_go_to(inv, 0, 10, ring.index, ring.group, 10)) << "onto its own worn slot";
  EXPECT_FALSE(item_may_go_to(inv, 0, 10, ring.index, ring.group, 20)) << "a worn slot taken by another";
  // An empty worn slot accepts the item, although it is a 1x1 of group 14. This function asks
  // whether the slot is taken, not whether the item can be worn there.
  EXPECT_TRUE(item_may_go_to(inv, 0, 11, ring.index, ring.group, 20));
  EXPECT_FALSE(item_may_go_to(inv, 0, 76, ring.index, ring.group, 20)) << "no block open";
  EXPECT_TRUE(item_may_go_to(inv, 1, 76, ring.index, ring.group, 20));
  EXPECT_TRUE(item_may_go_to(inv, 0, 20, ring.index, ring.group, 20)) << "a bag slot: its own cell is skipped";
  EXPECT_FALSE(item_may_go_to(inv, 0, 20, ring.index, ring.group, 10));
}

// The result is dereferenced unchecked, so columns and rows must be at least 1; make_window_grid()
// returns nothing below that.
WindowGrid test_grid(std::uint8_t kind, float x, float y, std::int32_t cols, std::int32_t rows) {
  return *make_window_grid(kind, x, y, cols, rows);
}

// A grid slot is row x columns + column, so slot 9 of 8 columns is column 1, row 1, and the 2x2
// there covers columns 1 and 2 in rows 1 and 2. A 1x3 item at column 2, row 0 reaches rows 1 and 2
// and collides, while column 3 is free.
TEST(GridItemFits, BoundsOverlapAndSkip) {
  WindowGrid g = test_grid(kVaultGrid, 15, 36, 8, 15);
  g.items[9] = two_by_two();  // column 1, row 1
  const items::Item sword = one_by_three();
  EXPECT_FALSE(grid_item_fits(g, -1, 0, sword));
  EXPECT_FALSE(grid_item_fits(g, 0, 13, sword)) << "13 + 3 > 15 rows";
  EXPECT_TRUE(grid_item_fits(g, 0, 12, sword));
  EXPECT_FALSE(grid_item_fits(g, 2, 0, sword)) << "reaches the 2x2 at row 1";
  EXPECT_TRUE(grid_item_fits(g, 3, 0, sword));
  EXPECT_TRUE(grid_item_fits(g, 1, 1, two_by_two(), 9));
  // A cell at the integer limit (a pointer far off the grid) is outside, not a wrapped sum.
  constexpr std::int32_t far = std::numeric_limits<std::int32_t>::max();
  EXPECT_FALSE(grid_item_fits(g, far, 0, sword));
  EXPECT_FALSE(grid_item_fits(g, 0, far, sword));
  // Here the column sum still fits (far - 1 + 1), but the row sum (far - 2 + 3) would overflow, so
  // both axes need a test that does not add first.
  EXPECT_FALSE(grid_item_fits(g, far - 1, far - 2, sword));
}

TEST(WindowGrid, ASizeBelowOneCellIsRefusedAndNeverDividedBy) {
  EXPECT_FALSE(make_window_grid(kVaultGrid, 0, 0, 0, 15));
  EXPECT_FALSE(make_window_grid(kVaultGrid, 0, 0, 8, 0));
  EXPECT_FALSE(make_window_grid(kVaultGrid, 0, 0, -3, 15));
  // Setting the field by hand gets past make_window_grid(), so the queries themselves must guard
  // the division of a slot by the column count.
  WindowGrid broken;
  broken.columns = 0;
  broken.items[5] = one_by_one();
  const GridPlacement free{GridPlacement::Kind::Free, 0, 0, 1, {}};
  EXPECT_FALSE(grid_item_fits(broken, 0, 0, one_by_one()));
  EXPECT_FALSE(grid_item_at(broken, free, 1, 1));
  EXPECT_FALSE(grid_item_visible(0, free, 5, one_by_one()));
  EXPECT_FALSE(grid_item_rect(0, free, 5, one_by_one()));
}

// Builds the undocked layout by hand, with just the side window's columns. Leaving out the extra
// one keeps that column absent.
DockLayout original_trading(float trading_x, std::optional<float> extra = std::nullopt) {
  DockLayout d;
  d.trading = {true, trading_x};
  if (extra) d.trading_extra = {true, *extra};
  return d;
}

// Builds a docked layout by hand. The default rectangles are two 190-wide panels that meet at x
// 450. The trading column is marked present if a slot shows a Dock, and its x stays 0 because the
// placements below come from the slot rectangles.
DockLayout docked_layout_of(std::uint8_t kind, Spot a, Spot b, float cell, PanelRect ra = {260, 0, 450, 429},
                  PanelRect rb = {450, 0, 640, 429}) {
  DockLayout d;
  d.kind = kind;
  d.inventory = {true, rb.x0};
  d.slots = {DockedSlot{a, ra, 0, 0}, DockedSlot{b, rb, 0, 0}};
  d.cell = cell;
  if (a.kind == SpotKind::Dock || b.kind == SpotKind::Dock) d.trading = {true, 0};
  return d;
}

TEST(TradingGridPlacement, EachLayoutKind) {
  const WindowGrid vault = test_grid(kVaultGrid, 15, 36, 8, 15);
  EXPECT_FALSE(trading_grid_placement(DockLayout{}, vault).shown()) << "no column 2";
  EXPECT_EQ(trading_grid_placement(original_trading(260), vault),
            (GridPlacement{GridPlacement::Kind::Free, 275, 36, 1, {}}));

  // Scrolled by 3 rows with cell 20: origin y 39.2 - 60; the clip shows 8 x 8 cells.
  DockLayout d = docked_layout_of(kNoTradingKind, Spot::dock(kVaultGrid), Spot::bag(), 20);
  // The docked vault starts at x 268, which is the slot's left edge 260 plus 8; its own x of 15
  // counts only when undocked, as in 260 + 15 = 275 above. Scrolling moves the origin up by 3 x 20
  // while the clip stays, so the origin ends at y -20.8.
  d.slots[0].scroll = 3;
  const GridPlacement p = trading_grid_placement(d, vault);
  EXPECT_EQ(p.kind, GridPlacement::Kind::Clipped);
  EXPECT_FLOAT_EQ(p.x, 268);
  EXPECT_FLOAT_EQ(p.y, 39.2f - 60.0f);
  EXPECT_EQ(p.clip, (PanelRect{268, 39.2f, 428, 39.2f + 160}));
  EXPECT_FALSE(trading_grid_placement(d, test_grid(kExpandedVaultGrid, 0, 0, 8, 15)).shown()) << "no slot shows it";

  // Trade (kind 1) with cell 35: the scale stops at 29; the own trade box sits lower.
  const DockLayout trade = docked_layout_of(1, Spot::equip(), Spot::dock(kTradeBoxGrid), 35);
  // The scale is the cell size over the base size of 20. The grid is centred on the slot, whose
  // middle is (450 + 640) / 2 = 545, so x is 545 - 4 x 29 = 429, left of the slot's own edge.
  const GridPlacement own = trading_grid_placement(trade, test_grid(kTradeBoxGrid, 0, 0, 8, 4));
  EXPECT_FLOAT_EQ(own.y, 270.0f);
  EXPECT_FLOAT_EQ(own.scale, 29.0f / 20.0f);
  EXPECT_FLOAT_EQ(own.x, std::round(545.0f - 4 * 29.0f));
  // No slot names grid 4, yet in a trade it is still placed, because the slot showing the trade
  // box shows the other side's grid too.
  EXPECT_FLOAT_EQ(trading_grid_placement(trade, test_grid(4, 0, 0, 8, 4)).y, 67.0f);

  // A personal store (kind 0) in a slot 450..640 with cell 20: centred, x 465.
  const GridPlacement store =
      trading_grid_placement(docked_layout_of(0, Spot::equip(), Spot::dock(4), 20), test_grid(4, 0, 0, 8, 4));
  EXPECT_EQ(store, (GridPlacement{GridPlacement::Kind::Free, 465, 72, 1, {}}));
  EXPECT_FLOAT_EQ(trading_grid_placement(docked_layout_of(2, Spot::dock(3), Spot::bag(), 40), test_grid(3, 0, 0, 8, 4)).scale,
                  1.5f) << "the combination machine stops at 30";
}

TEST(GridItemAt, ScrolledItemsAreNeitherSeenNorHitAndEdgesCount) {
  WindowGrid g = test_grid(kVaultGrid, 15, 36, 8, 15);
  g.items[0] = one_by_one();   // row 0
  g.items[24] = one_by_one();  // row 3
  g.items[25] = one_by_one();  // row 3, beside it
  DockLayout d = docked_layout_of(kNoTradingKind, Spot::dock(kVaultGrid), Spot::bag(), 20);
  d.slots[0].scroll = 3;
  const GridPlacement p = trading_grid_placement(d, g);
  // Row 0 spans y -20.8 to -0.8, wholly above the clip's top at 39.2.
  EXPECT_FALSE(grid_item_visible(g.columns, p, 0, g.items[0]));
  EXPECT_TRUE(grid_item_visible(g.columns, p, 24, g.items[24]));
  EXPECT_FALSE(grid_item_at(g, p, 270, 30)) << "where row 0 would be drawn, above the clip";
  // Row 3 now stands at the clip's top: 39.2 .. 59.2; the shared edge of 24 and 25 at x 288.
  EXPECT_EQ(grid_item_at(g, p, 270, 40), 24);
  // Both items include their edges, so x 288 belongs to slot 24 (268 to 288) and slot 25 (288 to
  // 308) alike. The search goes up through the slots and the first hit wins.
  EXPECT_EQ(grid_item_at(g, p, 288, 59), 24) << "a shared edge gives the lower slot";
  EXPECT_EQ(grid_item_at(g, p, 288.5f, 50), 25);
  EXPECT_FALSE(grid_item_at(g, p, 310, 50));
}

TEST(OverTradingColumn, SpansOfBothLayouts) {
  const DockLayout original = original_trading(260, 70);
  // The span runs from the further column at 70 to the right end of the trading column, 260 + 190
  // = 450. The left end counts and the right end does not.
  EXPECT_TRUE(over_trading_column(original, 70, 100)) << "from column 4";
  EXPECT_TRUE(over_trading_column(original, 449.9f, 100));
  EXPECT_FALSE(over_trading_column(original, 450, 100));
  EXPECT_FALSE(over_trading_column(original, 300, 433)) << "never at 433 or below";
  EXPECT_FALSE(over_trading_column(docked_layout_of(kNoTradingKind, Spot::equip(), Spot::bag(), 20), 300, 100));
  EXPECT_TRUE(over_trading_column(docked_layout_of(kNoTradingKind, Spot::dock(2), Spot::bag(), 20), 300, 100));
}

TEST(ItemCellAtPointer, CentredFootprintAndSaturation) {
  const GridPlacement p{GridPlacement::Kind::Free, 465, 72, 1, {}};
  const items::Item big = windows_test::two_by_three();
  // The pointer holds the middle of the item, and the answer is its top-left cell. Across, (500 -
  // 465) / 20 = 1.75 less half a cell for width 2 gives 1.25, so 1; down, 48 / 20 = 2.4 less one
  // cell for height 3 gives 1.4, so 1.
  EXPECT_EQ(item_cell_at_pointer(p, big.group, big.index, 500, 120), (std::pair{1, 1}));
  const items::Item small = one_by_one();
  // The offsets are -0.25 and -0.05 cells. Rounding toward zero would give cell 0 and accept a
  // pointer outside the grid.
  EXPECT_EQ(item_cell_at_pointer(p, small.group, small.index, 460, 71), (std::pair{-1, -1})) << "no wrap-around";
  EXPECT_EQ(floor_to_i32(std::numeric_limits<float>::quiet_NaN()), 0);
  // Converting a float outside the integer's range is undefined in C++, so the value is clamped
  // first. grid_item_fits() then has to refuse such extreme cells.
  EXPECT_EQ(floor_to_i32(1e20f), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(floor_to_i32(-1e20f), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace orv::windows
