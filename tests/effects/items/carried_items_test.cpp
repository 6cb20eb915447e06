// The carried-item test of an NPC dialog.
#include "effects/items/carried_items.hpp"
#include "inventory/inventory.hpp"
#include "items/item.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

TEST(CarriedItem, FindsAListedItemOnlyInTheBag) {
  inventory::Inventory inv;
  EXPECT_FALSE(carries_listed_item(inv, 0));
  inv.items[12] = items::Item{.index = 15, .group = 12};  // entry 7
  inv.items[203] = items::Item{.index = 44, .group = 14};  // entry 9, the last bag slot
  inv.items[204] = items::Item{.index = 13, .group = 14};  // entry 0, past the bag
  inv.items[11] = items::Item{.index = 14, .group = 14};   // entry 1, worn
  EXPECT_TRUE(carries_listed_item(inv, 7));
  EXPECT_TRUE(carries_listed_item(inv, 9));
  EXPECT_FALSE(carries_listed_item(inv, 0));
  EXPECT_FALSE(carries_listed_item(inv, 1));
  EXPECT_FALSE(carries_listed_item(inv, 8));
  // An entry past the list is never carried (the number may come from the server).
  EXPECT_FALSE(carries_listed_item(inv, 10));
  EXPECT_FALSE(carries_listed_item(inv, 0xFFFFFFFFu));
}

}  // namespace
}  // namespace orv::effects
