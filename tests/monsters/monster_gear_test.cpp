/*
 * Checks the lookups that equip and animate a monster: held items by class number, action speeds
 * and hand bones by model file path, and the variant pick by class number and a fraction. Each
 * lookup is called directly, with no fixture and no state carried between tests. A key without an
 * entry gives an empty or default answer instead of an error, and the tests pin that as firmly as
 * the entries themselves.
 */
#include "monsters/monster_gear.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orv::monsters;

TEST(MonsterHeldItems, Rows) {
  // An expected value reads first item, second item, glow; an item begins with its group. Class 15
  // has a second item and no first, so code must not take one as a sign of the other.
  EXPECT_EQ(monster_held_items(15), (HeldItems{std::nullopt, HeldItem{4, 2, 0}, false}));
  EXPECT_EQ(monster_held_items(5), (HeldItems{HeldItem{0, 7, 0}, HeldItem{6, 9, 0}, false}));
  EXPECT_EQ(monster_held_items(80), (HeldItems{HeldItem{5, 7, 0}, std::nullopt, true}));
  EXPECT_EQ(monster_held_items(701), (HeldItems{HeldItem{0, 19, 13}, std::nullopt, false}));
  EXPECT_EQ(monster_held_items(1173), (HeldItems{HeldItem{5, 5, 0}, std::nullopt, false}));
  EXPECT_EQ(monster_held_items(1175), HeldItems{});
  EXPECT_EQ(monster_held_items(2), HeldItems{});
}

TEST(MonsterHeldItems, WholeTableShape) {
  int holding = 0, glowing = 0;
  // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and never end the loop.
  for (int c = 0; c <= 0xFFFF; ++c) {
    const HeldItems h = monster_held_items(static_cast<std::uint16_t>(c));
    if (h.first || h.second) ++holding;
    if (h.item_glow) ++glowing;
    if (h.first) EXPECT_NE(h.first->group, 6) << "shields are only ever second items, class " << c;
  }
  // Totals over all 65536 class numbers, so a row added or dropped by accident shows up even if no
  // test names it.
  EXPECT_EQ(holding, 122);
  EXPECT_EQ(glowing, 3);
}

TEST(MonsterActionSpeeds, ByFileName) {
  const ActionSpeeds model4{0.3f, 0.24f, 0.408f, 0.396f, 0.396f, 0.6f, 0.55f};
  struct Case {
    std::string_view path;
    ActionSpeeds speeds;
  };
  // The number in the file name is read as a value: 04, 4, 004 and +4 all give model 4, whatever
  // the folder or letter case. A minus sign, no digits, a trailing letter or a number too large
  // gives the defaults. Some files, such as YetiKing, have speeds of their own without any number.
  const Case cases[] = {
      {"Monster/Monster38.bmd", {0.1f, 0.08f, 0.136f, 0.15f, 0.15f, 0.2f, 0.2f}},
      {"Monster/Monster04.bmd", model4},
      {"monster4.bmd", model4},
      {"MONSTER/MONSTER004.BMD", model4},
      {"Monster+4.bmd", model4},
      {"Monster/Monster-4.bmd", kDefaultActionSpeeds},
      {"NPC/Man01.bmd", kDefaultActionSpeeds},
      {"Monster/Monster.bmd", kDefaultActionSpeeds},
      {"Monster/Monster+.bmd", kDefaultActionSpeeds},
      {"Monster/Monster4x.bmd", kDefaultActionSpeeds},
      {"Monster/Monster99999999999.bmd", kDefaultActionSpeeds},
      {"Monster/Monster02.bmd", kDefaultActionSpeeds},
      {"Monster/Monster128", {0.4f, 0.4f, 0.4f, 0.33f, 0.33f, 0.4f, 0.5f}},
      {"Monster/YetiKing.bmd", {0.25f, 0.2f, 0.12f, 0.23f, 0.23f, 0.5f, 0.55f}},
      {"Monster/SandGolem.bmd", {0.25f, 0.2f, 0.18f, 0.33f, 0.33f, 0.5f, 0.55f}},
      {"Monster/GlacierGiant.bmd", {0.175f, 0.14f, 0.19f, 0.231f, 0.231f, 0.35f, 0.55f}},
      {"Monster/GlacierColossus.bmd", kDefaultActionSpeeds},
  };
  for (const Case& k : cases) {
    const ActionSpeeds got = monster_action_speeds(k.path);
    for (std::size_t a = 0; a < 7; ++a) EXPECT_FLOAT_EQ(got[a], k.speeds[a]) << k.path << " action " << a;
  }
}

TEST(MonsterHandBones, ByFileName) {
  // Unlike the speeds, the digits are matched as text: Monster01 has its own bones, while Monster1
  // gets the default pair 33, 42.
  EXPECT_EQ(monster_hand_bones("Monster/Monster01.bmd"), (HandBones{42, 33}));
  EXPECT_EQ(monster_hand_bones("Monster/monster01"), (HandBones{42, 33}));
  EXPECT_EQ(monster_hand_bones("MONSTER01.bmd"), (HandBones{42, 33}));
  EXPECT_EQ(monster_hand_bones("MONSTER01.BMD"), (HandBones{33, 42})) << "only a lower-case extension is cut";
  EXPECT_EQ(monster_hand_bones("Monster/Monster1.bmd"), (HandBones{33, 42}));
  EXPECT_EQ(monster_hand_bones("Player/player.bmd"), (HandBones{33, 42}));
  EXPECT_EQ(monster_hand_bones("Monster/Monster61.bmd"), (HandBones{1, 1}));
  EXPECT_EQ(monster_hand_bones("Monster/Monster03.bmd"), (HandBones{33, 42}));
  EXPECT_EQ(monster_hand_bones(""), (HandBones{33, 42}));
}

TEST(MonsterVariantPick, TheTwoBosses) {
  // At fraction 0 class 760 gives 4, and class 761 gives 3 for negative and NaN fractions alike.
  // The second argument narrows the choice: with 8 instead of 3, even 0.99 still gives 4. Other
  // classes have no pick at all.
  EXPECT_EQ(monster_variant_pick(760, 3, 12, 0.5f), 8u);
  EXPECT_EQ(monster_variant_pick(760, 3, 12, 0.0f), 4u);
  EXPECT_EQ(monster_variant_pick(761, 4, 9, 0.99f), 3u);
  EXPECT_EQ(monster_variant_pick(761, 0, 12, 1.5f), 9u) << "the fraction is clamped to 0.999";
  EXPECT_EQ(monster_variant_pick(761, 0, 12, -2.0f), 3u);
  EXPECT_EQ(monster_variant_pick(761, 0, 12, std::nanf("")), 3u);
  EXPECT_EQ(monster_variant_pick(760, 8, 12, 0.99f), 4u);
  EXPECT_EQ(monster_variant_pick(5, 3, 12, 0.5f), std::nullopt);
}

}  // namespace
