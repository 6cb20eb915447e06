// The action rules: swings by weapons and mount, motion sets by gear and map, cast actions,
// action speeds, the last-frame test, hand reach and monster sets.
#include "actors/looks/animation_rules.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <memory>

namespace orv::actors {
namespace {

// The parameters run group then index, the reverse of GearSlot's first two fields; a slot written
// out by hand in the parameters' order would swap the two without an error for small numbers.
GearSlot gear_item(std::uint8_t group, std::uint16_t index) { return GearSlot{index, group, 0, 0, 0}; }

// Two-handed kinds for these tests (the built-in definitions do not mark any yet).
bool test_two_handed(std::uint8_t group, std::uint16_t index) {
  return (group == 0 && (index == 20 || index == 21)) || (group == 5 && index == 3) || (group == 3 && index == 5);
}

class Rules : public ::testing::Test {
 protected:
  void SetUp() override { set_two_handed_rule(&test_two_handed); }
  // The rule outlives the fixture object, so it is set back to null; otherwise later tests in the
  // same process would go on using the test's two-handed kinds.
  void TearDown() override { set_two_handed_rule(nullptr); }
  // Slots that are not named keep their default, which is empty, so gear({}) means bare hands and
  // no mount.
  static GearLook gear(std::initializer_list<std::pair<std::size_t, GearSlot>> slots) {
    GearLook g;
    for (const auto& [k, s] : slots) g[k] = s;
    return g;
  }
};

TEST_F(Rules, SwingsRotateByTheCounter) {
  struct Case {
    GearLook gear;
    std::vector<std::uint64_t> swings;  // counters 0, 1, 2, ...
  };
  // Wings move the bow from 50 to 52 and the crossbow from 51 to 53, and a lone item of group 6
  // swings like bare hands, 38. Both two-handed swords leave the one-handed pair 39, 40: index 20
  // rotates through 43, 44 and 45, while index 21 stays on 145.
  const Case cases[] = {
      {gear({{kRightHand, gear_item(0, 1)}, {kLeftHand, gear_item(0, 2)}}), {39, 41, 40, 42, 39}},
      {gear({{kRightHand, gear_item(0, 1)}}), {39, 40, 39}},
      {gear({{kRightHand, gear_item(0, 21)}}), {145, 145}},
      {gear({{kRightHand, gear_item(0, 20)}}), {43, 44, 45, 43}},
      {gear({{kLeftHand, gear_item(1, 0)}}), {41, 42}},
      {gear({{kRightHand, gear_item(3, 7)}, {kLeftHand, gear_item(2, 0)}}), {41, 42}},
      {gear({{kRightHand, gear_item(5, 3)}}), {148, 149, 148}},
      {gear({{kRightHand, gear_item(5, 1)}}), {39, 40}},
      {gear({{kRightHand, gear_item(3, 2)}}), {46, 46}},
      {gear({{kRightHand, gear_item(3, 5)}}), {47, 48, 49, 47}},
      {gear({{kLeftHand, gear_item(4, 0)}}), {50}},
      {gear({{kLeftHand, gear_item(4, 0)}, {kWings, gear_item(12, 0)}}), {52}},
      {gear({{kRightHand, gear_item(4, 8)}}), {51}},
      {gear({{kRightHand, gear_item(4, 8)}, {kWings, gear_item(12, 0)}}), {53}},
      {gear({}), {38}},
      {gear({{kLeftHand, gear_item(6, 0)}}), {38}},
  };
  for (const Case& c : cases) {
    // The position in the list is the counter, so a list one longer than its cycle also proves the
    // wrap: two swords give 39, 41, 40, 42 and 39 again at counter 4.
    for (std::uint32_t b = 0; b < c.swings.size(); ++b) {
      EXPECT_EQ(attack_action_for_gear(1, c.gear, false, b), c.swings[b])
          << "right " << int(c.gear[0].group) << "/" << c.gear[0].index << " counter " << b;
    }
  }
}

TEST_F(Rules, MountsDecideTheSwingUnlessTheRiderIsPeaceful) {
  const GearSlot pothrak = gear_item(13, 3), wolf = gear_item(13, 37), zavu = gear_item(13, 4);
  struct Case {
    GearLook gear;
    std::int32_t cls;
    std::uint64_t action;
  };
  // On the wolf the class counts for bare hands, 93 for class 5 and 90 for class 1. A sword alone
  // and a shield alone both give 100, but the two together give 96, so neither hand can be judged
  // without the other.
  const Case cases[] = {
      {gear({{kLeftHand, gear_item(4, 0)}, {kPet, pothrak}}), 1, 58},
      {gear({{kLeftHand, gear_item(4, 0)}, {kPet, wolf}}), 1, 101},
      {gear({{kRightHand, gear_item(3, 2)}, {kPet, pothrak}}), 1, 56},
      {gear({{kRightHand, gear_item(3, 7)}, {kPet, gear_item(13, 2)}}), 1, 57},
      {gear({{kPet, pothrak}}), 1, 54},
      {gear({{kRightHand, gear_item(4, 8)}, {kPet, pothrak}}), 1, 59},
      {gear({{kRightHand, gear_item(0, 20)}, {kPet, pothrak}}), 1, 55},
      {gear({{kRightHand, gear_item(0, 1)}, {kPet, zavu}}), 1, 84},
      {gear({{kPet, wolf}}), 5, 93},
      {gear({{kPet, wolf}}), 1, 90},
      {gear({{kLeftHand, gear_item(6, 0)}, {kPet, wolf}}), 1, 100},
      {gear({{kRightHand, gear_item(4, 8)}, {kPet, wolf}}), 1, 98},
      {gear({{kRightHand, gear_item(0, 1)}, {kLeftHand, gear_item(6, 0)}, {kPet, wolf}}), 1, 96},
      {gear({{kRightHand, gear_item(0, 1)}, {kPet, wolf}}), 1, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(attack_action_for_gear(c.cls, c.gear, false, 0), c.action) << c.action;
  // Peaceful: the foot rules, and the foot set.
  const GearLook bow_on_pothrak = gear({{kLeftHand, gear_item(4, 0)}, {kPet, pothrak}});
  // The same gear swings with 58 in the first case above; being peaceful drops the mount from the
  // choice and leaves the bow's foot swing 50.
  EXPECT_EQ(attack_action_for_gear(1, bow_on_pothrak, true, 0), 50u);
  EXPECT_EQ(motion_set_for_gear(1, bow_on_pothrak, true, false).idle.action, 8u);
  const MotionSet riding = motion_set_for_gear(1, bow_on_pothrak, false, false);
  EXPECT_EQ(riding.idle, (ActionPair{14, 7.0f}));
  EXPECT_EQ(riding.walk, (ActionPair{37, 8.5f}));
  EXPECT_EQ(riding.attack, (ActionPair{58, 6.25f}));
}

TEST_F(Rules, MotionSetsByGearAndMap) {
  struct Case {
    const char* what;
    std::uint16_t map;
    std::int32_t cls;
    GearLook gear;
    bool peaceful;
    ActionPair idle, walk, run;
  };
  const GearSlot raven = gear_item(13, 5);
  // Several cases fix which rule wins when two apply. Wings beat a held crossbow, and on map 7
  // they replace its walk 24 with 34. The raven's set 76 needs a map that allows it: on map 53 the
  // same gear falls back to bare feet.
  const Case cases[] = {
      {"bare feet", 0, 1, gear({}), false, {1, 7.0f}, {15, 8.25f}, {25, 8.5f}},
      {"bare feet, class 3", 0, 3, gear({}), false, {2, 7.0f}, {16, 8.25f}, {25, 8.5f}},
      {"two swords", 0, 1, gear({{kRightHand, gear_item(0, 1)}, {kLeftHand, gear_item(0, 2)}}), false, {4, 6.5f}, {17, 8.25f}, {27, 8.5f}},
      {"great sword", 0, 1, gear({{kRightHand, gear_item(0, 21)}}), false, {142, 6.0f}, {143, kJustAbove7_5}, {144, kJustAbove7_5}},
      {"two-handed sword", 0, 1, gear({{kRightHand, gear_item(0, 20)}}), false, {5, 6.0f}, {18, 8.25f}, {28, 8.5f}},
      {"spear 2", 0, 1, gear({{kRightHand, gear_item(3, 2)}}), false, {6, 6.0f}, {20, 8.25f}, {29, 8.5f}},
      {"bow", 0, 1, gear({{kLeftHand, gear_item(4, 0)}}), false, {8, 5.5f}, {21, 8.25f}, {30, 8.5f}},
      {"crossbow", 0, 1, gear({{kRightHand, gear_item(4, 8)}}), false, {9, 5.5f}, {22, 8.25f}, {31, 8.5f}},
      {"shield alone", 0, 1, gear({{kLeftHand, gear_item(6, 0)}}), false, {1, 7.0f}, {15, 8.25f}, {25, 8.5f}},
      {"wings", 0, 1, gear({{kWings, gear_item(12, 0)}}), false, {11, 7.0f}, {34, 8.5f}, {34, 8.5f}},
      {"wings, crossbow 17", 0, 1, gear({{kRightHand, gear_item(4, 17)}, {kWings, gear_item(12, 0)}}), false, {11, 7.0f}, {34, 8.5f}, {34, 8.5f}},
      {"map 7", 7, 1, gear({}), false, {11, 7.0f}, {24, 8.75f}, {33, 8.75f}},
      {"map 7, crossbow 18", 7, 1, gear({{kRightHand, gear_item(4, 18)}}), false, {12, 7.0f}, {24, 8.75f}, {33, 8.75f}},
      {"map 7 with wings", 7, 1, gear({{kWings, gear_item(12, 0)}}), false, {11, 7.0f}, {34, 8.5f}, {34, 8.5f}},
      {"raven, safe, map 0", 0, 1, gear({{kLeftHand, raven}}), true, {76, kJustAbove7_5}, {77, kJustAbove7_5}, {77, kJustAbove7_5}},
      {"raven, safe, map 53", 53, 1, gear({{kLeftHand, raven}}), true, {1, 7.0f}, {15, 8.25f}, {25, 8.5f}},
      {"pothrak hovers on map 10", 10, 1, gear({{kPet, gear_item(13, 3)}}), false, {13, 7.0f}, {13, 7.0f}, {13, 7.0f}},
      {"zavu", 0, 1, gear({{kPet, gear_item(13, 4)}}), false, {78, kJustAbove7_5}, {79, 8.25f}, {79, 8.25f}},
      {"wolf, bow", 0, 2, gear({{kLeftHand, gear_item(4, 0)}, {kPet, gear_item(13, 37)}}), false, {125, 10.0f}, {129, 11.25f}, {121, 17.75f}},
      {"wolf, class 4, sword", 0, 4, gear({{kRightHand, gear_item(0, 1)}, {kPet, gear_item(13, 37)}}), false, {124, 10.0f}, {128, 11.25f}, {116, 17.75f}},
  };
  for (const Case& c : cases) {
    const MotionSet set = motion_set_on_map(c.map, c.cls, c.gear, c.peaceful, false);
    // Pairs are compared with exact float equality, so a speed that is off by one rounding step
    // fails here.
    EXPECT_EQ(set.idle, c.idle) << c.what;
    EXPECT_EQ(set.walk, c.walk) << c.what;
    EXPECT_EQ(set.run, c.run) << c.what;
    // The attack speed is the same 6.25 for each of these sets; gear and map change only the
    // action and the other speeds.
    EXPECT_EQ(set.attack.speed, 6.25f) << c.what;
  }
  // Plain (a safe tile off the event maps) keeps the foot set whatever is held.
  EXPECT_EQ(motion_set_for_gear(1, gear({{kRightHand, gear_item(0, 1)}}), true, true).idle, (ActionPair{1, 7.0f}));
  // 0x40F00000 is the float 7.5, so this pattern is the very next float above it. Writing 7.5f in
  // its place would break the exact comparisons above.
  EXPECT_EQ(kJustAbove7_5, std::bit_cast<float>(0x40F00001u));
}

TEST_F(Rules, ActionSpeedsAndCasts) {
  // The optional is dereferenced directly, which is valid only for actions that have a speed of
  // their own; 66 and 1 below have none and give an empty result.
  EXPECT_FLOAT_EQ(*action_speed(39, 600, 0), 31.75f);
  EXPECT_FLOAT_EQ(*action_speed(146, 0, 1000), 48.0f);
  // The second argument feeds this action: at 100 the factor is 0.6 + 0.4 = 1, so the speed is 25.
  // For 150 and 97 the third argument counts instead: 520 gives 25 x 1.602 = 40.05.
  EXPECT_FLOAT_EQ(*action_speed(38, 100, 0), 25.0f * (0.6f + 0.4f));
  EXPECT_FLOAT_EQ(*action_speed(150, 0, 520), 25.0f * (0.25f + 520 * 0.0026f));
  EXPECT_FLOAT_EQ(*action_speed(97, 0, 3011), 25.0f * (0.37f + 3011 * 0.00081f));
  EXPECT_FALSE(action_speed(66, 600, 600));
  EXPECT_FALSE(action_speed(1, 600, 600));

  // Feeds a fixed 0.25 to the cast, which makes its choice repeatable: skill 90 of class 1 on foot
  // gives 146 here and 147 further down, where 0.5 is fed.
  auto half = [] { return 0.25f; };
  const GearLook foot = gear({{kRightHand, gear_item(0, 1)}});
  const GearLook zavu = gear({{kRightHand, gear_item(0, 1)}, {kPet, gear_item(13, 4)}});
  const GearLook wolf = gear({{kPet, gear_item(13, 37)}});
  struct Case {
    std::uint16_t skill;
    std::int32_t cls;
    GearLook gear;
    std::uint16_t map;
    std::uint64_t action;
  };
  // One skill can have an action for each way of travelling: 60 gives 80 on foot, 92 on the wolf
  // and 82 on the zavu. Other inputs decide elsewhere: skill 49 depends on the map, 69 on map 8
  // and 68 on map 0, skill 76 on whether a weapon is held, and skill 90 on the class.
  const Case cases[] = {
      {24, 1, zavu, 0, 84},  {6, 1, foot, 0, 151},  {20, 1, wolf, 0, 97},  {20, 1, foot, 0, 61},
      {47, 1, wolf, 0, 99},  {47, 1, foot, 0, 70},  {49, 1, foot, 8, 69},  {49, 1, foot, 0, 68},
      {60, 1, foot, 0, 80},  {60, 1, wolf, 0, 92},  {60, 1, zavu, 0, 82},  {64, 1, zavu, 0, 86},
      {65, 1, zavu, 0, 85},  {76, 1, gear({}), 0, 102}, {76, 1, foot, 0, 104}, {77, 1, foot, 0, 228},
      {77, 1, zavu, 0, 155}, {30, 1, foot, 0, 150}, {90, 3, foot, 0, 150}, {90, 1, foot, 0, 146},
      {90, 1, wolf, 0, 97},  {18, 1, foot, 0, 186},
  };
  for (const Case& c : cases) {
    // The unary plus turns the captureless lambda into a plain function pointer.
    EXPECT_EQ(skill_cast_action(c.skill, c.cls, c.gear, false, 300, 300, c.map, +half).action, c.action)
        << "skill " << c.skill;
  }
  EXPECT_EQ(skill_cast_action(90, 1, foot, false, 0, 0, 0, [] { return 0.5f; }).action, 147u);
  // The cast here is the mount's swing 84, so its speed must follow the attack speed of 600 just
  // as an ordinary swing would.
  const ActionPair zavu_swing = skill_cast_action(24, 1, zavu, false, 600, 0, 0, +half);
  EXPECT_FLOAT_EQ(zavu_swing.speed, *action_speed(84, 600, 0));
  // No action speed of its own: 25 x the factor.
  EXPECT_FLOAT_EQ(skill_cast_action(42, 1, foot, false, 600, 600, 0, +half).speed, 25.0f * 0.38f);
  EXPECT_FLOAT_EQ(skill_cast_action(18, 1, foot, false, 600, 600, 0, +half).speed, 25.0f * 0.32f);
}

// The key less is the model data's: an action its data marks as looping ends a key early however
// it is played; one it does not mark ends on its last key even while it is played looping.
TEST(ActionRules, LastFrameCountsTheDataLoopsRepeatedKeyAndNeverAHeldPose) {
  auto model = std::make_shared<bmd::BmdModel>();
  // Both actions have 10 keys and differ only in the loop flag, so the last frame is 10 - 2 = 8
  // for this one and 10 - 1 = 9 for the next.
  model->actions.push_back({10, true, 0});
  model->actions.push_back({10, false, 0});
  assets::Animated a;
  a.model = model;
  for (const bool looping : {false, true}) {
    a.looping = looping;
    a.action = 0;
    a.frame = 7.9f;
    EXPECT_FALSE(action_at_last_frame(a, false)) << looping;
    a.frame = 8.0f;
    EXPECT_TRUE(action_at_last_frame(a, false)) << looping;
    // The second argument marks a held pose, which does not finish by reaching its last key.
    EXPECT_FALSE(action_at_last_frame(a, true)) << looping;
    a.action = 1;
    // The frame is still 8.0, the end for action 0 but one key short for action 1.
    EXPECT_FALSE(action_at_last_frame(a, false)) << looping;
    a.frame = 9.0f;
    EXPECT_TRUE(action_at_last_frame(a, false)) << looping;
  }
  a.action = 5;  // not in the list: one key
  a.frame = 0.0f;
  // With one key the last frame is 0, so an unlisted action is over at once instead of being
  // looked up past the end of the list.
  EXPECT_TRUE(action_at_last_frame(a, false));
}

TEST(ActionRules, ReachPlacementAndMonsterSets) {
  GearLook arrows;
  arrows[kRightHand] = gear_item(4, 15);
  // Arrows without a bow reach no further than empty hands, 1. Adding the bow raises the reach to
  // 8 or 6, depending on the second argument.
  EXPECT_EQ(hand_reach(arrows, true), 1u);
  arrows[kLeftHand] = gear_item(4, 0);
  EXPECT_EQ(hand_reach(arrows, true), 8u);
  EXPECT_EQ(hand_reach(arrows, false), 6u);
  EXPECT_EQ(hand_reach(GearLook{}, true), 1u);

  // 209 at -10 and 210 at 0 pin down where the lowered classes end; classes without a rule of
  // their own, such as 1, stay at 0.
  const std::pair<std::uint16_t, float> heights[] = {{216, 200.0f}, {242, 140.0f}, {259, 140.0f}, {408, 240.0f},
                                                     {450, 170.0f}, {567, 145.0f}, {205, -10.0f}, {209, -10.0f},
                                                     {210, 0.0f},   {1, 0.0f}};
  for (const auto& [cls, h] : heights) EXPECT_EQ(monster_placement(cls), h) << cls;

  const MotionSet frog = monster_motion_set(236, "Monster/Monster99.bmd");
  EXPECT_EQ(frog.attack, (ActionPair{39, 12.0f}));
  EXPECT_EQ(frog.die, (ActionPair{231, 11.0f}));
  const MotionSet npc = monster_motion_set(250, "Player/player.bmd");
  EXPECT_EQ(npc.idle, (ActionPair{4, 7.0f}));
  EXPECT_EQ(npc.run, (ActionPair{17, 9.5f}));
  const MotionSet own = monster_motion_set(3, "Monster/Monster04.bmd");
  EXPECT_EQ(own.idle.action, 0u);
  EXPECT_EQ(own.walk.action, 2u);
  // A monster drawn from its own file has no separate run and reuses the walk pair.
  EXPECT_EQ(own.run, own.walk);
  EXPECT_EQ(own.attack.action, 3u);
  EXPECT_EQ(own.die.action, 6u);
  EXPECT_GT(own.idle.speed, 0.0f);
  EXPECT_EQ(monster_clip_for(3, "Monster/Monster04.bmd", "sit"), (ActionPair{7, 25.0f}));
  EXPECT_EQ(monster_clip_for(3, "Monster/Monster04.bmd", "walk"), own.walk);
  // An unknown clip name falls back to the idle pair, so callers get something playable for a
  // misspelt name as well.
  EXPECT_EQ(monster_clip_for(3, "Monster/Monster04.bmd", "dance"), own.idle);
}

TEST(ActionRules, WeaponsGoOnTheBackOffTheEventMapsAndCastleCostumes) {
  EXPECT_TRUE(weapons_on_back(true, 1, 0));
  EXPECT_FALSE(weapons_on_back(true, 1, 14));
  EXPECT_FALSE(weapons_on_back(true, 1, 53));
  EXPECT_TRUE(weapons_on_back(false, 200, 0));
  // With the first argument false the map still matters: 24 puts weapons on the back on map 7 but
  // not on map 0. In the motion sets above, 24 is the walk used on map 7.
  EXPECT_TRUE(weapons_on_back(false, 24, 7));
  EXPECT_FALSE(weapons_on_back(false, 24, 0));
  EXPECT_FALSE(weapons_on_back(false, 1, 7));

  GearLook worn;
  worn[kRightHand] = gear_item(0, 1);
  worn[kLeftHand] = gear_item(6, 0);
  worn[kArmour] = gear_item(8, 3);
  worn[kWings] = gear_item(12, 0);
  worn[kPet] = gear_item(13, 3);
  // The costume replaces the weapon, takes off wings and pet and keeps the armour. For class 3 the
  // shield goes too, leaving the left hand empty, while class 2 below gets a weapon there.
  const GearLook elf = castle_costume(worn, 3);
  EXPECT_TRUE(elf[kRightHand].is(4, 19));
  EXPECT_FALSE(elf[kLeftHand].present());
  EXPECT_FALSE(elf[kWings].present());
  EXPECT_FALSE(elf[kPet].present());
  EXPECT_TRUE(elf[kArmour].is(8, 3));
  EXPECT_TRUE(castle_costume(worn, 1)[kRightHand].is(5, 5));
  EXPECT_TRUE(castle_costume(worn, 2)[kLeftHand].is(0, 16));
}

}  // namespace
}  // namespace orv::actors
