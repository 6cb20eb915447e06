/*
 * Looks up item definitions by group and index, and checks which kinds exist, what their rows hold
 * and how they line up with the model table. Most checks scan 16 groups of 512 indices and compare
 * totals, so adding or removing a kind means updating the counts here. The last test also installs
 * a process-wide name table that item_def and item_name both read, and it must empty that table
 * again before it ends.
 */
#include "items/item_def.hpp"
#include "items/item_models.hpp"
#include "items/item_names.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using namespace orv::items;

TEST(ItemDef, HolesAndEnds) {
  // Covers gaps inside a group (0/29 lies below the largest index, 40), the first index past a
  // group's end (0/41, 14/170), groups from 16 up, and indices from 512 up. Each must give an
  // empty result, not a neighbouring row.
  const std::pair<int, int> absent[] = {{0, 29}, {0, 36}, {7, 15}, {14, 27}, {15, 25}, {0, 41},
                                        {14, 170}, {16, 0}, {12, 73}, {255, 0}, {0, 512}, {0, 4095}};
  for (auto [g, i] : absent)
    EXPECT_FALSE(item_def(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i))) << g << "/" << i;
  const std::pair<int, int> present[] = {{0, 0}, {0, 40}, {14, 169}, {14, 163}, {13, 144}, {12, 143}, {15, 36}};
  for (auto [g, i] : present)
    EXPECT_TRUE(item_def(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i))) << g << "/" << i;
}

TEST(ItemDef, KindsPerGroup) {
  // (kinds defined, largest index) per group.
  const std::pair<int, int> groups[16] = {{36, 40}, {9, 8},   {20, 21},  {12, 11},  {26, 27},  {32, 40},
                                          {24, 28}, {66, 83}, {74, 83},  {74, 83},  {68, 82},  {74, 83},
                                          {99, 143}, {137, 144}, {162, 169}, {36, 36}};
  std::size_t total = 0;
  for (int g = 0; g < 16; ++g) {
    int count = 0, largest = -1;
    // Indices rise, so the last hit is the largest; the comma keeps both updates under the one if.
    for (int i = 0; i < 512; ++i)
      if (item_def(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i))) ++count, largest = i;
    EXPECT_EQ(count, groups[g].first) << "group " << g;
    EXPECT_EQ(largest, groups[g].second) << "group " << g;
    total += count;
  }
  // The per-group counts add up to the same 949 that item_def_count reports, so the two ways of
  // counting check each other.
  EXPECT_EQ(total, 949u);
  EXPECT_EQ(item_def_count(), 949u);
}

TEST(ItemDef, SuppliedRows) {
  const ItemDef sword = *item_def(0, 0);
  EXPECT_EQ(sword.damage_min, 6);
  EXPECT_EQ(sword.damage_max, 11);
  EXPECT_EQ(sword.req_strength, 40);
  EXPECT_EQ(sword.req_agility, 40);
  EXPECT_EQ(sword.level, 6);
  EXPECT_EQ(sword.durability, 20);
  EXPECT_EQ(sword.attack_speed, 50);
  EXPECT_EQ(sword.classes, (std::array<std::uint8_t, 7>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(sword.bonus_stat, 1);
  EXPECT_FALSE(sword.two_handed);

  const ItemDef bow = *item_def(4, 0);
  EXPECT_EQ(bow.skill, 24);
  EXPECT_EQ(bow.classes, (std::array<std::uint8_t, 7>{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(bow.two_handed);

  const ItemDef staff = *item_def(5, 1);
  EXPECT_EQ(staff.durability, 0);
  // A staff keeps this value apart from durability, which stays 0.
  EXPECT_EQ(staff.magic_durability, 38);
  EXPECT_EQ(staff.magic_power, 20);
  EXPECT_EQ(staff.classes, (std::array<std::uint8_t, 7>{1, 0, 0, 1, 0, 0, 0}));

  const ItemDef shield = *item_def(6, 0);
  EXPECT_EQ(shield.defense, 1);
  EXPECT_EQ(shield.defense_rate, 3);
  EXPECT_EQ(item_def(11, 5)->moving_speed, 12);

  const ItemDef wings = *item_def(12, 3);
  EXPECT_EQ(wings.req_level, 215);
  EXPECT_EQ(wings.level, 150);
  EXPECT_EQ(wings.defense, 30);
  EXPECT_EQ(wings.wing_tier, 2);
  // An entry can be 2, so classes holds more than yes or no.
  EXPECT_EQ(wings.classes[2], 2);

  EXPECT_EQ(item_def(13, 8)->resistances, (std::array<std::uint8_t, 7>{1, 0, 0, 0, 0, 0, 0}));
  const ItemDef potion = *item_def(14, 3);
  EXPECT_EQ(potion.level, 40);
  EXPECT_EQ(potion.durability, 0);
  EXPECT_EQ(potion.damage_max, 0);
}

TEST(ItemDef, OnlyTheSuppliedRowsAreReal) {
  // This list must name exactly the kinds whose rows are not placeholders: a kind missing here, or
  // one listed too many, fails the scan below.
  const std::set<std::pair<int, int>> supplied = {{0, 0}, {4, 0}, {5, 1}, {6, 0}, {11, 5}, {12, 3}, {13, 8}, {14, 3}};
  for (int g = 0; g < 16; ++g)
    for (int i = 0; i < 512; ++i) {
      const auto gg = static_cast<std::uint8_t>(g);
      const auto ii = static_cast<std::uint16_t>(i);
      if (!item_def(gg, ii)) {
        // An undefined kind is not a placeholder either, so a false result alone does not prove
        // that a real row exists.
        EXPECT_FALSE(item_def_is_placeholder(gg, ii));
        continue;
      }
      EXPECT_EQ(item_def_is_placeholder(gg, ii), supplied.count({g, i}) == 0) << g << "/" << i;
    }
}

// The definition and model tables are separate; they overlap on all but a known few kinds.
TEST(ItemDef, AgreesWithTheModelTable) {
  int both = 0;
  std::vector<std::pair<int, int>> model_only;
  for (int g = 0; g < 16; ++g)
    for (int i = 0; i < 512; ++i) {
      const bool def = item_def(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i)).has_value();
      const bool model = item_model_file(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i)).has_value();
      if (def && model) ++both;
      if (model && !def) model_only.emplace_back(g, i);
    }
  // 694 shared kinds plus the 6 found only in the model table make the 700 rows that
  // item_models_test.cpp expects. The other 949 - 694 = 255 definitions have no model.
  EXPECT_EQ(both, 694);
  EXPECT_EQ(model_only, (std::vector<std::pair<int, int>>{{12, 73}, {12, 74}, {13, 145}, {14, 170}, {14, 171}, {14, 172}}));
}

}  // namespace

namespace {

// The game data's item name table names the kinds whose built-in row has no name; the kinds it
// does not list keep theirs, and item_name shows the table's name.
TEST(ItemDef, NamesFromTheItemNameTable) {
  orv::test::TempDir dir;
  // Each line is group, index, then the name, which may contain spaces.
  dir.write("Local/item_names.txt", "14 3 Healing Potion\n0 0 Practice Sword\n12 73 No Definition\n");
  set_item_name_table(load_item_name_table(dir.path()));
  EXPECT_EQ(item_def(14, 3)->name, "Healing Potion");
  EXPECT_EQ(item_def(0, 0)->name, "Practice Sword");
  EXPECT_EQ(item_def(0, 0)->damage_min, 6);  // the row's numbers stay the compiled ones
  EXPECT_EQ(item_def(14, 4)->name, "");
  EXPECT_FALSE(item_def(12, 73));  // a table row does not define a kind
  EXPECT_EQ(item_name(Item{.index = 3, .group = 14}), "Healing Potion");
  // With neither a table name nor a built-in one, item_name falls back to group/index.
  EXPECT_EQ(item_name(Item{.index = 4, .group = 14}), "Item 14/4");
  // The table outlives this test, so it is emptied here; names left behind would change the
  // fallback names that other tests expect.
  set_item_name_table({});
  EXPECT_EQ(item_def(14, 3)->name, "");
}

}  // namespace
