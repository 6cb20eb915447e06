// What the windows answer the inventory: the bag slot under the pointer and an item's value.
#include "inventory/item_desc.hpp"
#include "inventory/potions.hpp"
#include "windows/items/item_value.hpp"
#include "windows/windows_rig.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

TEST(InventoryHooks, TheBagSlotUnderThePointerAndTheItemValue) {
  windows_test::WindowsRig t;
  t.world().resource_mut<inventory::Inventory>().items[13] = items::Item{};
  // The answer has two layers: it is empty when the inventory is closed or the pointer is off its
  // column, and it holds an empty slot when the pointer is over the bag but not on an item.
  const auto lookup = [&] { return t.world().resource<inventory::BagPointer>().lookup(t.world()); };
  // The function has to be set before it is called; calling an empty one would throw.
  ASSERT_TRUE(t.world().resource<inventory::BagPointer>().lookup);
  t.pointer(490, 205);  // bag cell 13 of the inventory at 450
  EXPECT_FALSE(lookup()) << "the inventory is closed";
  t.open().inventory_open = true;
  t.frame();
  ASSERT_TRUE(lookup());
  EXPECT_EQ(lookup()->slot, std::optional<std::uint8_t>(13));
  t.pointer(470, 205);
  ASSERT_TRUE(lookup());
  EXPECT_FALSE(lookup()->slot) << "over the bag, no item there";
  t.pointer(300, 205);
  EXPECT_FALSE(lookup()) << "off the inventory's column";

  items::Item scroll;
  scroll.group = 15;
  scroll.index = 7;
  // The flag selects the sell value when true, and both names must give the same number.
  EXPECT_EQ(inventory::item_value(scroll, true), windows::item_value(scroll, windows::ValueMode::Sell));
  EXPECT_EQ(inventory::item_value(scroll, false), 25000);
}

}  // namespace
