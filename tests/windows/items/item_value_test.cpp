// Item values in their three modes, repair prices and the repair-all box, repairable and skill
// kinds, thousands separators.
#include "windows/items/item_value.hpp"
#include "windows/items/repair.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace orv::windows;
using orv::items::Item;
using orv::items::ItemDef;

// A small definition table: every kind at drop level 20 with durability 20, the one-handed and
// two-handed weapons told apart, the wings and the potions of their groups.
std::optional<ItemDef> price_defs(std::uint8_t group, std::uint16_t index) {
  ItemDef d;
  d.level = 20;
  d.durability = 20;
  if (group == 3) d.two_handed = true;
  if (group == 12 && index == 3) d.level = 100;
  if (group == 5) {
    d.durability = 0;
    d.magic_durability = 30;
  }
  if (group == 9 && index == 9) return std::nullopt;
  return d;
}

Item priced(std::uint8_t group, std::uint16_t index, std::uint8_t durability = 20) {
  Item it;
  it.group = group;
  it.index = index;
  it.durability = durability;
  return it;
}

TEST(ItemValue, FixedPricesAndGroupFourteensBaseValues) {
  EXPECT_EQ(item_value(priced(15, 7), ValueMode::Full, price_defs), 25000);
  EXPECT_EQ(item_value(priced(15, 7), ValueMode::Sell, price_defs), 8300) << "25000 / 3 = 8333, rounded down";
  EXPECT_EQ(item_value(priced(14, 1, 3), ValueMode::Full, price_defs), 240) << "83 x 3 x 10, not rounded";
  EXPECT_EQ(item_value(priced(14, 1, 3), ValueMode::Sell, price_defs), 80);
  Item plus2 = priced(14, 1, 3);
  plus2.level = 2;
  EXPECT_EQ(item_value(plus2, ValueMode::Full, price_defs), ((83 << 2) / 10) * 3 * 10);
  EXPECT_EQ(item_value(priced(9, 9), ValueMode::Full, price_defs), 0) << "a kind without a definition";
}

TEST(ItemValue, DefaultFormulaHandsAndExcellence) {
  // Q = 20: 20 x 20 x 60 / 8 + 100 = 3100; one-handed weapons of groups 0..6 are worth 80 %.
  EXPECT_EQ(item_value(priced(3, 0), ValueMode::Full, price_defs), 3100);
  EXPECT_EQ(item_value(priced(0, 0), ValueMode::Full, price_defs), 2400) << "2480 rounded down";
  Item exc = priced(3, 0);
  exc.excellent = 0b11;
  // Q = 45: 45 x 45 x 85 / 8 + 100 = 21615, doubled for each excellent bit.
  EXPECT_EQ(item_value(exc, ValueMode::Full, price_defs), 86400) << "4 x 21615 = 86460, rounded down";
  Item wings = priced(12, 3);
  wings.excellent = 0b11;
  // Q = 100: 100 x 100 x 140 x 11 + 40000000 = 55400000, then 25 % per wing option, each truncated.
  EXPECT_EQ(item_value(wings, ValueMode::Full, price_defs), 86562500);
}

TEST(ItemValue, SellingAWornItem) {
  EXPECT_EQ(item_value(priced(3, 0, 20), ValueMode::Sell, price_defs), 1000) << "a third of 3100 = 1033, rounded down";
  EXPECT_EQ(item_value(priced(3, 0, 0), ValueMode::Sell, price_defs), 410) << "broken: 1033 - trunc(1033 x 0.6) = 414";
  EXPECT_EQ(item_value(priced(3, 0), ValueMode::Repair, price_defs), 1000) << "the repair base: 3100 / 3, no wear, rounded down";
}

TEST(RepairCost, WearBrokenPetsAndSelfRepair) {
  // The repair base v = 1000 (3100 / 3 rounded down), so 3 x sqrt(v) x sqrt(sqrt(v)) = 533.48.
  EXPECT_EQ(repair_cost(priced(3, 0, 20), false, price_defs), 0) << "full durability";
  EXPECT_EQ(repair_cost(priced(3, 0, 10), false, price_defs), 260) << "half worn: trunc(266.74) + 1 = 267, rounded down";
  EXPECT_EQ(repair_cost(priced(3, 0, 0), false, price_defs), 740) << "broken: 534 x 1.4 = 747, rounded down";
  EXPECT_EQ(repair_cost(priced(3, 0, 0), true, price_defs), 1800) << "by oneself: 747 x 2.5 = 1867, rounded down";
  // A pet (13/4): base (20^3 + 100) / 3 = 2700, its durability out of 255; broken it costs double:
  // (trunc(1123.68) + 1) x 2 = 2248, rounded down.
  EXPECT_EQ(repair_cost(priced(13, 4, 0), false, price_defs), 2200);
  EXPECT_EQ(repair_cost(priced(9, 9, 0), false, price_defs), 0) << "no definition";
}

TEST(RepairAll, TheSumSkipsPetsAndUnrepairableKindsAndTheBoxChangesColour) {
  SlotItems inv{{0, priced(3, 0, 10)}, {12, priced(14, 1, 1)}, {13, priced(13, 4, 0)}, {204, priced(3, 0, 0)}};
  EXPECT_EQ(repair_all_sum(inv), repair_cost(priced(3, 0, 10), false));
  EXPECT_EQ(repair_sum_colour(99999), repair_sum_colour(0));
  EXPECT_NE(repair_sum_colour(100000), repair_sum_colour(99999)) << "green at exactly 100000";
  EXPECT_NE(repair_sum_colour(10000000), repair_sum_colour(9999999)) << "red at exactly 10000000";
  EXPECT_EQ(repair_sum_colour(10000000).r, 1.0f);
  EXPECT_EQ(repair_sum_colour(10000000).g, 0.0f);
}

TEST(ItemKinds, RepairableAndSkillTeaching) {
  struct Case {
    std::uint8_t g;
    std::uint16_t i;
    bool repairable;
  };
  for (const Case& c : {Case{0, 5, true}, Case{4, 7, false}, Case{4, 8, true}, Case{7, 62, false}, Case{7, 73, true},
                        Case{12, 10, false}, Case{12, 130, false}, Case{12, 3, true}, Case{13, 8, true},
                        Case{13, 4, false}, Case{14, 1, false}})
    EXPECT_EQ(is_repairable(c.g, c.i), c.repairable) << int(c.g) << "/" << c.i;
  EXPECT_TRUE(teaches_skill(15, 400));
  EXPECT_TRUE(teaches_skill(12, 35));
  EXPECT_FALSE(teaches_skill(12, 15));
  EXPECT_EQ(thousands_text(1234567), "1,234,567");
  EXPECT_EQ(thousands_text(999), "999");
  EXPECT_EQ(thousands_text(0), "0");
  EXPECT_EQ(thousands_text(100000), "100,000");
}

}  // namespace
