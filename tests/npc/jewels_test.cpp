// Dannoch's jewel table as the bag is searched: loose jewels and bundles only in the bag (slots
// 12..203), and the labels of his combine and disband menus.
#include "inventory/inventory.hpp"
#include "items/item.hpp"
#include "npc/dannoch.hpp"

#include <gtest/gtest.h>

namespace orv::npc {
namespace {

TEST(Jewels, ACarriedJewelIsOneInTheBag) {
  inventory::Inventory inv;
  EXPECT_FALSE(carries_listed_item(inv, 0));
  inv.items[12] = items::Item{.index = 15, .group = 12};  // kind 7
  inv.items[203] = items::Item{.index = 44, .group = 14};  // kind 9, the last bag slot
  inv.items[204] = items::Item{.index = 13, .group = 14};  // kind 0, past the bag
  inv.items[11] = items::Item{.index = 14, .group = 14};   // kind 1, worn
  EXPECT_TRUE(carries_listed_item(inv, 7));
  EXPECT_TRUE(carries_listed_item(inv, 9));
  EXPECT_FALSE(carries_listed_item(inv, 0));
  EXPECT_FALSE(carries_listed_item(inv, 1));
  EXPECT_FALSE(carries_listed_item(inv, 8));
}

TEST(Jewels, LabelsCountBagEntries) {
  inventory::Inventory inv;
  for (std::uint8_t slot : {20, 21, 22}) inv.items[slot] = items::Item{.index = 13, .group = 14, .level = 0};
  inv.items[40] = items::Item{.index = 137, .group = 12, .level = 2};
  inv.items[41] = items::Item{.index = 30, .group = 12, .level = 0};
  const std::vector<std::uint64_t> kinds{0, 9};
  const auto mix = jewel_mix_labels(inv, kinds);
  ASSERT_EQ(mix.size(), 2u);
  EXPECT_EQ(mix[0].first, 0u);
  EXPECT_TRUE(mix[0].second.ends_with(" (3)")) << mix[0].second;
  EXPECT_TRUE(mix[1].second.ends_with(" (0)")) << mix[1].second;
  const std::vector<std::uint8_t> slots{40, 41};
  const auto bundles = jewel_bundle_labels(inv, slots);
  ASSERT_EQ(bundles.size(), 2u);
  EXPECT_EQ(bundles[0].first, 40);
  EXPECT_TRUE(bundles[0].second.ends_with(" x30")) << bundles[0].second;
  EXPECT_TRUE(bundles[1].second.ends_with(" x10")) << bundles[1].second;
}

// A kind past the ten, or an empty slot offered for a bundle, is a broken menu: it ends the
// program.
TEST(JewelsDeathTest, AKindPastTheTableOrAnEmptySlotEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  inventory::Inventory inv;
  EXPECT_DEATH((void)carries_listed_item(inv, 10), "");
  const std::vector<std::uint64_t> kinds{11};
  EXPECT_DEATH((void)jewel_mix_labels(inv, kinds), "");
  const std::vector<std::uint8_t> slots{50};
  EXPECT_DEATH((void)jewel_bundle_labels(inv, slots), "");
}

}  // namespace
}  // namespace orv::npc
