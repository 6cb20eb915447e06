// Where an item would go in the bag: first free slot of the bag, then of the open expansion blocks.
#include "inventory/inventory.hpp"

#include <gtest/gtest.h>

namespace {

using orv::inventory::Inventory;
using orv::inventory::free_bag_slot_for_item;

// A kind without a model row counts as one cell.
const orv::items::Item kSmall{4000, 15};

TEST(BagSlots, FirstFreeCellThenTheOpenBlocksAndTheIgnoredSlot) {
  Inventory inv;
  EXPECT_EQ(free_bag_slot_for_item(inv, kSmall), 12);
  inv.items[12] = kSmall;
  inv.items[13] = kSmall;
  EXPECT_EQ(free_bag_slot_for_item(inv, kSmall), 14);
  for (std::uint8_t s = 12; s < 76; ++s) inv.items[s] = kSmall;
  EXPECT_EQ(free_bag_slot_for_item(inv, kSmall), std::nullopt) << "no block open";
  EXPECT_EQ(free_bag_slot_for_item(inv, kSmall, std::uint8_t{40}), 40);
  inv.open_extensions = 9;  // at most four are searched
  for (int s = 76; s < 76 + 4 * 32; ++s) inv.items[static_cast<std::uint8_t>(s)] = kSmall;
  EXPECT_EQ(free_bag_slot_for_item(inv, kSmall), std::nullopt);
  inv.items.erase(76 + 32 + 5);
  EXPECT_EQ(free_bag_slot_for_item(inv, kSmall), 76 + 32 + 5);
}

}  // namespace

namespace {

// Items larger than one cell stay inside the grid's columns and rows and overlap nothing.
TEST(BagSlots, LargeItemsKeepInsideTheirGrid) {
  const orv::items::Item tall{0, 3};    // 2 x 4
  const orv::items::Item square{0, 7};  // 2 x 2
  Inventory inv;
  EXPECT_EQ(free_bag_slot_for_item(inv, tall), 12);
  for (std::uint8_t s = 12; s < 19; ++s) inv.items[s] = kSmall;
  EXPECT_EQ(free_bag_slot_for_item(inv, square), 20) << "column 7 plus two cells leaves the grid";
  // A block is four rows: a 2 x 4 item fits at its top row only.
  for (std::uint8_t s = 12; s < 76; ++s) inv.items[s] = kSmall;
  inv.open_extensions = 1;
  for (int s = 76; s < 76 + 8; ++s) inv.items[static_cast<std::uint8_t>(s)] = kSmall;
  EXPECT_EQ(free_bag_slot_for_item(inv, tall), std::nullopt);
  EXPECT_EQ(free_bag_slot_for_item(inv, square), 76 + 8);
}

}  // namespace
