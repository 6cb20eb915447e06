// The side window's grids under the pointer: hits in list order, the cells a placed grid covers,
// the items shown one at a time, stacking and the store names.
#include "windows_core/grid_queries.hpp"
#include "windows_core/item_kinds.hpp"

#include <gtest/gtest.h>

namespace orv::windows {
namespace {

using windows_test::item_of;
using windows_test::one_by_one;

// The inventory is open because the side window's column is packed to its left. Docking stays off,
// so grids stand at the column's x plus their own.
Open original_side(std::vector<WindowGrid> grids) {
  Open o;
  o.inventory_open = true;
  o.side = SideWindow{.name = "vault", .grids = std::move(grids)};
  return o;
}

// Both grids cover the same cells and hold an item in slot 0, so only their order in the list can
// decide the answer.
TEST(TradingItemAt, EarlierGridsWinAndAnUnshownColumnAnswersNothing) {
  WindowGrid a = *make_window_grid(kVaultGrid, 15, 36, 8, 15);
  WindowGrid b = *make_window_grid(5, 15, 36, 8, 15);  // the same place
  a.items[0] = one_by_one();
  b.items[0] = one_by_one();
  Open o = original_side({a, b});
  // The vault column stands at 260 (the inventory at 450): cell 0 at x 275..295, y 36..56.
  EXPECT_EQ(trading_item_at(o, 280, 40), (std::pair<std::uint8_t, std::uint8_t>{kVaultGrid, 0}));
  // x 300 is over the vault's column 1, which is empty. The query answers for items, not for bare
  // cells.
  EXPECT_FALSE(trading_item_at(o, 300, 40));
  Open docked = o;
  docked.dock.docked = true;  // both slots default: (Dock 2, Bag) — the vault's grid in slot 0
  docked.dock.slots = {Spot::equip(), Spot::bag()};
  EXPECT_FALSE(trading_item_at(docked, 280, 40)) << "no slot shows a Dock";
}

TEST(PointOverGrid, EdgesCountAndAClipOutsideShrinksToAValue) {
  const GridPlacement free{GridPlacement::Kind::Free, 465, 72, 1, {}};
  // The far corner is 465 + 8 x 20 = 625 and 72 + 15 x 20 = 372, and it still belongs to the grid.
  EXPECT_TRUE(point_over_grid(8, 15, free, 625, 372));
  EXPECT_FALSE(point_over_grid(8, 15, free, 625.1f, 372));
  GridPlacement clipped{GridPlacement::Kind::Clipped, 0, 0, 1, {200, 10, 300, 50}};
  EXPECT_FALSE(point_over_grid(8, 2, clipped, 170, 20)) << "x: cells 0..160, clip 200..300 do not overlap";
  // The clip starts at 200, past the cells' end at 160. The left bound is held to 160 instead of
  // crossing the right one, which leaves a single valid x.
  EXPECT_TRUE(point_over_grid(8, 2, clipped, 160, 20)) << "the interval shrank to x 160";
  clipped.clip = {50, 10, 300, 50};
  // Two rows of 20 end at y 40, so the cells set the lower bound here, not the clip's 50.
  EXPECT_TRUE(point_over_grid(8, 2, clipped, 100, 40));
  EXPECT_FALSE(point_over_grid(8, 2, clipped, 40, 20)) << "left of the clip";
  EXPECT_FALSE(point_over_grid(8, 2, clipped, 100, 5)) << "above the clip";
}

TEST(GridItemsOnScreen, GridByGridSlotsAscendingThenTheEnd) {
  // Slot 9 is filled before slot 0, so the walk's order cannot come from the order of insertion.
  WindowGrid vault = *make_window_grid(kVaultGrid, 15, 36, 8, 15);
  vault.items[9] = windows_test::two_by_two();
  vault.items[0] = one_by_one();
  WindowGrid second = *make_window_grid(5, 15, 400, 8, 1);
  second.items[2] = one_by_one();
  Open o = original_side({vault, second});
  PlacedItems walk = grid_items_on_screen(o, dock_slots(o));
  auto a = walk.next();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->slot, 0);
  EXPECT_EQ(a->rect, (PanelRect{275, 36, 295, 56}));
  auto b = walk.next();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->slot, 9);
  // The left edge is 275 + 20 and the top is 36 + 20; two cells each way make the rectangle 40 by
  // 40.
  EXPECT_EQ(b->rect, (PanelRect{295, 56, 335, 96})) << "column 1, row 1, 2 x 2";
  auto c = walk.next();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->kind, 5);
  // The walk hands out the address of the item inside the record, not a copy, so the record must
  // outlive the walk and its grids must not change meanwhile.
  EXPECT_EQ(c->item, &o.side->grids[1].items.at(2));
  EXPECT_FALSE(walk.next());
  EXPECT_FALSE(walk.next()) << "the end stays the end";

  Open scrolled = o;
  scrolled.dock.docked = true;
  scrolled.dock.panels = {PanelRect{260, 0, 450, 429}, PanelRect{450, 0, 640, 429}};
  scrolled.dock.slots = {Spot::dock(kVaultGrid), Spot::bag()};
  // The first slot is scrolled by one row. The item in slot 0 lies above the clip, and slot 9, in
  // row 1, moves up to the clip's top.
  scrolled.dock.first_rows = {1, 0};
  // The layout must be computed from the same record that is walked, or the items would be placed
  // by another window's slots.
  PlacedItems clipped = grid_items_on_screen(scrolled, dock_slots(scrolled));
  auto only = clipped.next();
  ASSERT_TRUE(only);
  EXPECT_EQ(only->slot, 9) << "row 0 scrolled away; grid 5 shown by no slot";
  EXPECT_FALSE(clipped.next());
}

TEST(ItemsStack, ArrowsByLevelPotionsBelowThree) {
  struct Case {
    items::Item a, b;
    bool stack;
  };
  auto with = [](items::Item i, std::uint8_t dur, std::uint8_t level) {
    i.durability = dur;
    i.level = level;
    return i;
  };
  // Group 14 potions stack while each count is below 3, whatever their levels: 2 and 2 pass, but 3
  // and 1 do not, though both make 4. Arrows (4/7 and 4/15) ask for equal levels instead and have
  // no such limit at 50. Other kinds, such as 14/9 and 4/8, never stack here, nor do two different
  // indexes.
  for (const Case& c : {
           Case{with(item_of(14, 3), 2, 0), with(item_of(14, 3), 2, 5), true},
           Case{with(item_of(14, 3), 3, 0), with(item_of(14, 3), 1, 0), false},
           Case{with(item_of(14, 9), 1, 0), with(item_of(14, 9), 1, 0), false},
           Case{with(item_of(4, 15), 50, 0), with(item_of(4, 15), 50, 1), false},
           Case{with(item_of(4, 7), 50, 1), with(item_of(4, 7), 20, 1), true},
           Case{with(item_of(4, 8), 1, 0), with(item_of(4, 8), 1, 0), false},
           Case{with(item_of(14, 3), 1, 0), with(item_of(14, 2), 1, 0), false},
       }) {
    // The group is an 8-bit number, which a stream would print as a character without the cast.
    EXPECT_EQ(items_stack(c.a, c.b), c.stack) << int(c.a.group) << "/" << c.a.index;
  }
  EXPECT_TRUE(is_store_window_name("store"));
  EXPECT_TRUE(is_store_window_name("purchase"));
  EXPECT_FALSE(is_store_window_name("shop"));
  // The names are compared exactly, including upper and lower case.
  EXPECT_FALSE(is_store_window_name("Store"));
}

}  // namespace
}  // namespace orv::windows
