// A grid's items cell by cell, and the first free place for an item in the open window's grids.
#include "windows_core/item_cells.hpp"
#include "windows_core/item_kinds.hpp"

#include <gtest/gtest.h>

namespace orv::windows {
namespace {

using windows_test::one_by_one;
using windows_test::two_by_two;

TEST(GridItemCells, SlotOrderSizesAndTheHeldSource) {
  WindowGrid g = *make_window_grid(kVaultGrid, 0, 0, 8, 4);
  g.items[10] = two_by_two();
  g.items[3] = one_by_one();
  const auto cells = grid_item_cells(g, {true, kVaultGrid, 10});
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].slot, 3);
  EXPECT_FALSE(cells[0].held_source);
  EXPECT_EQ((std::tuple{cells[1].column, cells[1].row, cells[1].w, cells[1].h}), (std::tuple{2, 1, 2, 2}));
  EXPECT_TRUE(cells[1].held_source);
  EXPECT_FALSE(grid_item_cells(g, {true, 5, 10})[1].held_source) << "another grid's slot 10";
  WindowGrid none = g;
  none.columns = 0;
  EXPECT_EQ(grid_item_cells(none, {}).at(1).column, 0) << "a grid without columns reads as one column";
}

TEST(FirstFitInOpenGrids, KindsTriedInOrderRowByRowAndTheTradeBoxOnlyInATrade) {
  WindowGrid goods = *make_window_grid(kNpcGoodsGrid, 0, 0, 8, 8);  // never tried
  WindowGrid box = *make_window_grid(kTradeBoxGrid, 0, 0, 2, 2);
  WindowGrid mix = *make_window_grid(3, 0, 0, 3, 2);
  mix.items[0] = one_by_one();
  mix.items[1] = one_by_one();
  const std::vector<WindowGrid> grids{goods, box, mix};

  auto fit = first_fit_in_open_grids(grids, nullptr, "zaldrin", one_by_one());
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->grid->kind, 3);
  EXPECT_EQ((std::pair{fit->column, fit->row}), (std::pair{2, 0})) << "the first free cell of row 0";
  fit = first_fit_in_open_grids(grids, nullptr, "trade", one_by_one());
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->grid->kind, kTradeBoxGrid) << "in a trade the trade box comes first";

  // A 2x2 item fits nowhere in the mix box's top row; row 1 has no second row below it.
  EXPECT_FALSE(first_fit_in_open_grids(grids, nullptr, "zaldrin", two_by_two()));
  const WindowGrid parked = *make_window_grid(kExpandedVaultGrid, 0, 0, 8, 4);
  fit = first_fit_in_open_grids(grids, &parked, "zaldrin", two_by_two());
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->grid, &parked) << "the further grid after the list";
}

}  // namespace
}  // namespace orv::windows
