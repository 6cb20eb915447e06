// Figures of single items: defence by level, additional options, durability and wear.
#include "item_info/item_figures.hpp"

#include <gtest/gtest.h>

namespace orv::item_info {
namespace {

using items::Item;
using items::ItemDef;

// The growth byte is stored in wing_tier, which item_stat_by_level reads to choose how fast
// defence rises with the level. At 0 a piece takes the normal 3 a level.
ItemDef armour(std::uint16_t defence, std::uint16_t kind_level, std::uint8_t growth = 0) {
  ItemDef d;
  d.defense = defence;
  d.level = kind_level;
  d.wing_tier = growth;
  return d;
}

// Durability defaults to 0 here, which is harmless for the maximum because that is computed from
// the kind and the options. The wear test passes its own value.
Item item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 0) {
  Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = durability;
  return it;
}

// After the kind and the level, the flags are excellent, ancient and shield, in that order. From
// +10 on, a growing extra joins the steady gain: 1 at +10, 3 at +11 and 6 at +12.
TEST(ItemStatByLevel, PiecesAndShields) {
  const ItemDef helm = armour(10, 20);
  EXPECT_EQ(item_stat_by_level(helm, 0, false, false, false), 10u);
  EXPECT_EQ(item_stat_by_level(helm, 11, false, false, false), 10u + 33 + 3);
  // Excellent: 12*10/20 + 20/5 + 10 + 4 = 24; ancient on top: 24 + 72/50 + 50/30 + 2 = 28.
  EXPECT_EQ(item_stat_by_level(helm, 0, true, false, false), 24u);
  EXPECT_EQ(item_stat_by_level(helm, 0, true, true, false), 28u);
  // Ancient without the excellent flag gives the same 28, so an ancient piece gets the excellent
  // share too. The two flags together don't count it twice.
  EXPECT_EQ(item_stat_by_level(helm, 0, false, true, false), 28u);
  // Drop level 0 skips the excellent share, which would otherwise divide by zero. The ancient part
  // still works because it divides by the level plus 30: 30 / 30 = 1, then 30 / 30 + 2 = 3.
  EXPECT_EQ(item_stat_by_level(armour(10, 0), 0, false, true, false), 10u + 1 + 3);  // kind level 0
  EXPECT_EQ(item_stat_by_level(armour(10, 0), 0, true, false, false), 10u);
  // A kind without defence stays at 0 whatever its level and options, so the flat parts of the
  // bonuses can't give defence to an item that has none.
  EXPECT_EQ(item_stat_by_level(armour(0, 20), 15, true, true, false), 0u);

  // Growth byte 2 grows by 2 a level, 3 by 4 plus (L - 9) from +10.
  EXPECT_EQ(item_stat_by_level(armour(30, 150, 2), 11, false, false, false), 30u + 22 + 3);
  EXPECT_EQ(item_stat_by_level(armour(30, 150, 3), 11, false, false, false), 30u + 44 + 3 + 2);
  EXPECT_EQ(item_stat_by_level(armour(30, 150, 3), 9, false, false, false), 30u + 36);

  // Shields grow one a level; ancient adds 20v/(R + 30) + 2.
  EXPECT_EQ(item_stat_by_level(armour(5, 0), 3, false, false, true), 8u);
  // The ancient part is taken from the value after growth: v = 5 + 3 = 8, so 20 x 8 / 40 = 4. With
  // the bare 5 it would be 2.
  EXPECT_EQ(item_stat_by_level(armour(5, 10), 3, false, true, true), 8u + 4 + 2);
}

TEST(ItemOptionValue, ByGroup) {
  struct Case { std::uint8_t group; std::uint16_t index; std::uint8_t high; std::optional<OptionLine> line; };
  // Option level 3 makes the rates easy to tell apart in the table: 12 is 4 a level, 15 is 5 a
  // level for group 6, and 3 is 1 a level.
  const std::uint8_t o = 3;
  // In group 12 option_high can change the answer for the same kind. Index 3 gives 12 at 0 and 3
  // at 2, but no line at 1 or 3, while index 36 still has a line at 3.
  for (Case c : {Case{0, 5, 0, OptionLine{88, 12}}, Case{4, 7, 0, std::nullopt}, Case{4, 15, 0, std::nullopt},
                 Case{4, 8, 0, OptionLine{88, 12}}, Case{5, 22, 0, OptionLine{1697, 12}}, Case{5, 20, 0, OptionLine{89, 12}},
                 Case{6, 1, 0, OptionLine{90, 15}}, Case{9, 2, 0, OptionLine{91, 12}}, Case{13, 24, 0, OptionLine{1087, 3}},
                 Case{13, 28, 0, OptionLine{1088, 3}}, Case{13, 30, 0, OptionLine{88, 12}}, Case{13, 5, 0, std::nullopt},
                 Case{13, 16, 0, std::nullopt}, Case{13, 8, 0, OptionLine{92, 3}}, Case{14, 0, 0, std::nullopt},
                 Case{12, 0, 3, OptionLine{92, 3}}, Case{12, 41, 0, OptionLine{89, 12}}, Case{12, 3, 0, OptionLine{88, 12}},
                 Case{12, 3, 2, OptionLine{92, 3}}, Case{12, 3, 3, std::nullopt}, Case{12, 3, 1, std::nullopt},
                 Case{12, 36, 3, OptionLine{88, 12}}, Case{12, 37, 3, OptionLine{89, 12}}, Case{12, 39, 2, OptionLine{89, 12}},
                 Case{12, 42, 0, OptionLine{1697, 12}}, Case{12, 43, 2, OptionLine{1697, 12}}, Case{12, 20, 0, std::nullopt},
                 Case{12, 45, 0, std::nullopt}, Case{12, 51, 0, std::nullopt}}) {
    Item it = item(c.group, c.index);
    it.option = o;
    it.option_high = c.high;
    // The message names the case, since every failure in the loop would point to the same line.
    // The casts make the byte-sized numbers print as numbers and not as characters.
    EXPECT_EQ(item_option_value(it), c.line) << int(c.group) << "/" << c.index << " h" << int(c.high);
  }
  EXPECT_FALSE(item_option_value(item(0, 5)));  // option 0
}

TEST(ItemMaxDurability, LevelsAndBonuses) {
  ItemDef d;
  d.durability = 50;
  std::optional<ItemDef> def = d;
  // These are running totals: 1 a level up to 4, 2 a level up to 9, then steps of 3, 4, 5, 6, 7
  // and 8. Level 16 repeats the step of 8, 47 + 8 = 55.
  const std::uint8_t bonus[16] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 17, 21, 26, 32, 39, 47};
  for (std::uint8_t level = 0; level < 16; ++level) EXPECT_EQ(item_max_durability(item(7, 1, level), def), 50 + bonus[level]);
  EXPECT_EQ(item_max_durability(item(7, 1, 16), def), 50 + 55);
  EXPECT_EQ(item_max_durability(item(14, 1, 15), def), 50);   // groups above 13 ignore the level
  // This kind ignores the level although its group is not above 13, so it needs its own exception.
  EXPECT_EQ(item_max_durability(item(13, 51, 15), def), 50);
  EXPECT_EQ(item_max_durability(item(7, 1, 255), def), 255);  // capped

  // The ancient gain of 20 replaces the excellent gain of 15: the result is 70, not 85.
  Item ancient = item(7, 1);
  ancient.ancient_set = 1;
  ancient.excellent = 1;
  EXPECT_EQ(item_max_durability(ancient, def), 70);
  Item exc = item(7, 1);
  exc.excellent = 0x40;  // any excellent bit
  EXPECT_EQ(item_max_durability(exc, def), 65);
  Item wing = item(12, 3);
  wing.excellent = 1;
  EXPECT_EQ(item_max_durability(wing, def), 50);  // never the +15
  // Without a definition there is no base, so the maximum is 0. Code that divides by it has to
  // handle that, as durability_factor does below.
  EXPECT_EQ(item_max_durability(item(7, 1), std::nullopt), 0);
}

// A staff (group 5) counts from its second base when that base is set, and from the first base
// when it is 0, as the price, the repair cost and the hover line do; other groups never read the
// second base.
TEST(ItemMaxDurability, AStaffCountsFromItsSecondBaseOnlyWhenThatBaseIsSet) {
  struct Case {
    std::uint8_t group, level;
    std::uint16_t first, second;
    std::uint8_t want;
  };
  // The level gain is added to whichever base was picked: 38 + 3 = 41. With both bases 0 the
  // maximum is 0, and group 4 keeps 10 although its second base is 38.
  for (const Case& c : {Case{5, 0, 10, 38, 38}, Case{5, 3, 0, 38, 41}, Case{5, 0, 10, 0, 10}, Case{5, 0, 0, 0, 0},
                        Case{4, 0, 10, 38, 10}}) {
    ItemDef staff;
    staff.durability = c.first;
    staff.magic_durability = c.second;
    EXPECT_EQ(item_max_durability(item(c.group, 1, c.level), staff), c.want)
        << int(c.group) << " +" << int(c.level) << " bases " << c.first << "/" << c.second;
  }
}

TEST(DurabilityFactor, WearSteps) {
  ItemDef d;
  d.durability = 50;
  const std::optional<ItemDef> def = d;
  struct Case { std::uint8_t durability; float factor; };
  // The steps lie at 20, 30 and 50 percent of the maximum, and each limit belongs to the better
  // side: 9 of 50 gives 0.5, 10 gives 0.7. A durability above the maximum counts as full.
  for (Case c : {Case{0, 0.0f}, Case{9, 0.5f}, Case{10, 0.7f}, Case{14, 0.7f}, Case{15, 0.8f}, Case{24, 0.8f},
                 Case{25, 1.0f}, Case{50, 1.0f}, Case{255, 1.0f}}) {
    EXPECT_FLOAT_EQ(durability_factor(item(7, 1, 0, c.durability), def), c.factor) << int(c.durability);
  }
  // One point left out of 50 still gives the full factor, but 0 means broken for this kind as
  // well.
  EXPECT_FLOAT_EQ(durability_factor(item(13, 37, 0, 1), def), 1.0f);   // pets and mounts never wear
  EXPECT_FLOAT_EQ(durability_factor(item(13, 37, 0, 0), def), 0.0f);
  // The maximum is 0 here, so no share can be worked out and the item counts as unworn.
  EXPECT_FLOAT_EQ(durability_factor(item(7, 1, 0, 1), std::nullopt), 1.0f);  // no maximum
}

}  // namespace
}  // namespace orv::item_info
