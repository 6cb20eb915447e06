/*
 * Checks the hero's movement and equipment rules with tables of cases and literal expected
 * results, without a running world. Gear is a fixed array in which slot 7 holds wings or a cape
 * and slot 8 the mount; slots 5 and 6 hold gloves and boots. The map entry rule takes the same
 * slot numbers as map keys instead. Tables print each case's description on failure, so a broken
 * rule can be told from its neighbours.
 */
#include "player_core/move_rules.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orv::player;

WornSlot item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t spare = 0,
              std::uint8_t state = 0) {
  // WornSlot stores the index before the group, while this helper takes the group first, so the
  // two must be swapped here.
  return WornSlot{index, group, level, spare, state};
}

TEST(MoveSpeed, ByMountWingsAndFeet) {
  struct Case {
    const char* what;
    std::uint8_t cls;
    GearSlots gear;
    bool safe, map7;
    float t, speed;
  };
  GearSlots stormwolf{};
  stormwolf[8] = item(13, 37);
  GearSlots stormwolf_lit = stormwolf;
  stormwolf_lit[8].state = 1;
  GearSlots stormwolf_opt = stormwolf;
  stormwolf_opt[8].spare = 4;
  GearSlots rizer{};
  rizer[8] = item(13, 4);
  GearSlots horse_wings{};
  horse_wings[8] = item(13, 2);
  horse_wings[7] = item(12, 5);
  GearSlots horse{};
  horse[8] = item(13, 2);
  GearSlots boots4{};
  boots4[6] = item(11, 1, 4);
  GearSlots boots5{};
  boots5[6] = item(11, 1, 5);
  GearSlots gloves5{};
  gloves5[5] = item(10, 1, 5);
  GearSlots cape{};
  cape[7] = item(13, 30);
  // Speed depends on gear and on the time already spent moving. The safe tile is decided first and
  // gives 300 even with the 425 mount. Mount 13/37 climbs through 375 and 400 to 425, or to 475
  // when its state or spare field is set. Boots need level 5 and time: 1.5 still gives 300, 1.6
  // gives 375. On map 7 gloves take the place of boots, and class 4 gets 375 without either.
  const std::vector<Case> cases{
      {"safe tile beats any mount", 0, rizer, true, false, 5.0f, 300.0f},
      {"rizer", 0, rizer, false, false, 0.0f, 425.0f},
      {"stormwolf early", 0, stormwolf, false, false, 0.3f, 375.0f},
      {"stormwolf middle", 0, stormwolf, false, false, 0.5f, 400.0f},
      {"stormwolf plain", 0, stormwolf, false, false, 0.9f, 425.0f},
      {"stormwolf lit", 0, stormwolf_lit, false, false, 0.9f, 475.0f},
      {"stormwolf options", 0, stormwolf_opt, false, false, 0.9f, 475.0f},
      {"horse and wings 12/5", 0, horse_wings, false, false, 0.0f, 400.0f},
      {"horse alone", 0, horse, false, false, 0.0f, 375.0f},
      {"other wings", 0, cape, false, false, 0.0f, 375.0f},
      {"boots level 4", 0, boots4, false, false, 5.0f, 300.0f},
      {"boots level 5 early", 0, boots5, false, false, 1.5f, 300.0f},
      {"boots level 5", 0, boots5, false, false, 1.6f, 375.0f},
      {"boots on map 7 do not count", 0, boots5, false, true, 2.0f, 300.0f},
      {"gloves on map 7", 0, gloves5, false, true, 2.0f, 375.0f},
      {"class 4 after 1.6 s", 4, GearSlots{}, false, false, 1.6f, 375.0f},
      {"class 5 early", 5, GearSlots{}, false, false, 1.0f, 300.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(move_speed_for(c.cls, c.gear, c.safe, c.map7, c.t), c.speed) << c.what;
}

TEST(MapEntry, RefusesByMountWingsAndRings) {
  using Eq = std::map<std::uint8_t, EquippedItem>;
  struct Case {
    const char* what;
    std::uint16_t map;
    Eq eq;
    EntryRefusal want;
  };
  // The braces hold index, group and a third value; wings with 0 there do not count. Map 10 needs
  // wings or the flying mount, and ring 13/40 in either ring slot refuses entry even with good
  // wings. Text 0 goes with an allowed entry.
  const std::vector<Case> cases{
      {"map 7 with 13/4", 7, Eq{{8, {4, 13, 1}}}, {false, 0}},
      {"map 7 with 13/2", 7, Eq{{8, {2, 13, 1}}}, {true, 261}},
      {"map 7 with 13/3", 7, Eq{{8, {3, 13, 1}}}, {true, 261}},
      {"map 10 worn-out wings", 10, Eq{{7, {0, 12, 0}}}, {true, 263}},
      {"map 10 wings, ring in 11", 10, Eq{{7, {0, 12, 1}}, {11, {40, 13, 1}}}, {true, 263}},
      {"map 10 wings, ring in 10", 10, Eq{{7, {0, 12, 1}}, {10, {40, 13, 1}}}, {true, 263}},
      {"map 10 wings, plain rings", 10, Eq{{7, {0, 12, 1}}, {10, {8, 13, 1}}, {11, {9, 13, 1}}}, {false, 0}},
      {"map 10 flying mount", 10, Eq{{8, {37, 13, 5}}}, {false, 0}},
      {"map 10 nothing", 10, Eq{}, {true, 263}},
      {"other map", 3, Eq{{8, {2, 13, 1}}}, {false, 0}},
  };
  for (const Case& c : cases) {
    const EntryRefusal got = map_entry_refusal(c.map, c.eq);
    EXPECT_EQ(got.refused, c.want.refused) << c.what;
    EXPECT_EQ(got.text, c.want.text) << c.what;
  }
}

TEST(ArenaPens, FreeGroundOnlyOnMapSixOutsideThePens) {
  EXPECT_FALSE(arena_pen_rule(6, 16, 90, 20, 20, false));  // in the fourth pen
  // The baseline case: each line around it changes one thing, the first point, the safe flag or
  // the map, while the second point stays at (20, 20).
  EXPECT_TRUE(arena_pen_rule(6, 16, 80, 20, 20, false));
  EXPECT_FALSE(arena_pen_rule(6, 16, 80, 20, 20, true));  // a safe tile
  EXPECT_FALSE(arena_pen_rule(0, 16, 80, 20, 20, false));
  EXPECT_TRUE(arena_pen_rule(6, -1, -1, 20, 20, false));  // negative tiles lie in no pen
}

TEST(EchoSummary, MedianAndP95ByRoundedIndex) {
  EXPECT_FALSE(step_echo_summary({}, 3).has_value());
  const std::vector<float> four{40.0f, 10.0f, 30.0f, 20.0f};
  // Sorted, the samples are 10, 20, 30, 40. Half of the last index 3 is 1.5, which rounds to 2 and
  // gives 30; 0.95 of it is 2.85, which rounds to 3 and gives 40.
  EXPECT_EQ(step_echo_summary(four, 2), (EchoSummary{30, 40, 2}));
  const std::vector<float> one{12.5f};
  EXPECT_EQ(step_echo_summary(one, 0), (EchoSummary{13, 13, 0}));
  const std::vector<float> negative{-5.0f};
  // A negative sample is reported as 0, not as -5.
  EXPECT_EQ(step_echo_summary(negative, 0), (EchoSummary{0, 0, 0}));
}

TEST(WearOverride, EntriesSlotsAndFields) {
  GearSlots gear{};
  gear[4] = item(9, 3, 7);
  gear[7] = item(12, 5);
  // Entries are separated by semicolons and read slot:group,index, with an optional level. Slot 7
  // ends up empty although its entry names 12/5, the item it already held.
  wear_override_from(gear, "0:4,18,11;1:4,7;7:12,5");
  EXPECT_EQ(gear[0], item(4, 18, 11));
  EXPECT_EQ(gear[1], item(4, 7));
  EXPECT_TRUE(gear[7].empty());
  EXPECT_EQ(gear[4], item(9, 3, 7));  // not named: kept

  GearSlots same{};
  same[2] = item(7, 1);
  // Slot 9 lies outside the gear, so the entry is dropped and nothing else changes.
  wear_override_from(same, "9:0,1");
  EXPECT_EQ(same[2], item(7, 1));
  // An index that is not a number empties the slot instead of keeping the old item.
  wear_override_from(same, "2:7,abc");
  EXPECT_TRUE(same[2].empty());
  // An x in the third place leaves the level at 0 and sets the state to 1. Numbers may carry a
  // plus sign.
  wear_override_from(same, "3:8,5,x;+2:+7,+2,+3");
  EXPECT_EQ(same[3], item(8, 5, 0, 0, 1));
  EXPECT_EQ(same[2], item(7, 2, 3));

  GearSlots untouched{};
  untouched[7] = item(12, 5);
  wear_override_from(untouched, std::nullopt);
  EXPECT_EQ(untouched[7], item(12, 5));
}

TEST(SmallRules, VaultOrShopAndCape) {
  EXPECT_TRUE(is_vault_or_shop("vault"));
  EXPECT_TRUE(is_vault_or_shop("shop"));
  EXPECT_FALSE(is_vault_or_shop("shops"));
  GearSlots gear{};
  EXPECT_FALSE(wears_cape(gear));
  gear[7] = item(12, 40);
  EXPECT_TRUE(wears_cape(gear));
  gear[7] = item(12, 7);
  EXPECT_FALSE(wears_cape(gear));
  // The 12/7 item is still in slot 7 and does not count as a cape, so the true result comes from
  // 13/3 in slot 8.
  gear[8] = item(13, 3);
  EXPECT_TRUE(wears_cape(gear));
}

}  // namespace
