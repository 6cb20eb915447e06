/*
 * Checks the hero's rule functions by feeding them fixed inputs and comparing the results with
 * literal expected values. No world or frame loop runs: each test builds its own tables, grids or
 * worn items and passes them in. Most checks stand alone, but the quick-slot, weapon-hiding and
 * greyed-skill tests carry one record or state object from assertion to assertion, so their lines
 * must stay in order. Many inputs sit right beside a limit, which makes the expected numbers the
 * record of where a rule switches.
 */
#include "player_core/gates.hpp"
#include "player_core/gestures.hpp"
#include "player_core/hero_look.hpp"
#include "player_core/hero_senses.hpp"
#include "player_core/path_areas.hpp"
#include "player_core/routines.hpp"
#include "player_core/skill_kinds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv::player {
namespace {

TEST(Gestures, DirectionOfHeadingCoversFortyFiveDegreesEach) {
  const struct {
    float degrees;
    int direction;
  } cases[] = {{0, 1}, {90, 3}, {180, 5}, {270, 7}, {315, 0}, {337.5f, 1}, {22.5f, 2}, {-90, 7}, {22.4f, 1}, {720, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(direction_8_of_degrees(c.degrees), c.direction) << c.degrees;
    // The same headings go through a rotation and back, so the edge values 22.5 and 337.5 must
    // survive the round trip without rounding into the neighbouring direction.
    EXPECT_EQ(direction_8_of(heading_rotation(c.degrees)), c.direction) << c.degrees;
  }
  // NaN fails every ordered comparison, so it needs a defined result of its own; here that is
  // direction 0.
  EXPECT_EQ(direction_8_of_degrees(std::nanf("")), 0);
}

// The action depends on both the seat kind and the second argument (Heal gives 238 for 3 but 237
// for 1), while the codes 128, 129 and 130 go with Sit, Lean and Heal.
TEST(Gestures, PosesPlaybackAndPackets) {
  EXPECT_EQ(pose_for(SeatKind::Sit, 3).action, 235u);
  EXPECT_EQ(pose_for(SeatKind::Sit, 3).code, 128);
  EXPECT_EQ(pose_for(SeatKind::Throne, 1).action, 233u);
  EXPECT_EQ(pose_for(SeatKind::Lean, 3).action, 240u);
  EXPECT_EQ(pose_for(SeatKind::Lean, 2).code, 129);
  EXPECT_EQ(pose_for(SeatKind::Heal, 3).action, 238u);
  EXPECT_EQ(pose_for(SeatKind::Heal, 1).action, 237u);
  EXPECT_EQ(pose_for(SeatKind::Heal, 1).code, 130);
  EXPECT_FALSE(pose_for(SeatKind::Heal, 1).on_seat_tile);
  EXPECT_TRUE(pose_for(SeatKind::Lean, 1).on_seat_tile);

  const struct {
    std::uint64_t action;
    float speed;
    bool held;
  } playback[] = {{205, 7.0f, false}, {236, 10.0f, true}, {237, 5.0f, true}, {240, 10.0f, true}, {1, 8.0f, false}};
  for (const auto& p : playback) {
    EXPECT_EQ(gesture_playback(p.action).speed, p.speed) << p.action;
    EXPECT_EQ(gesture_playback(p.action).held, p.held) << p.action;
  }

  // The second byte is the packet's own length. Code 130 becomes 0x82, 42 becomes 0x2A, and the
  // direction goes into the high half of the last byte, so 3 becomes 0x30.
  EXPECT_EQ(seat_packet(130, 42, 3), (std::array<std::uint8_t, 6>{0xC1, 0x06, 0xD4, 0x82, 0x2A, 0x30}));
  // Values wider than a byte keep their low eight bits: 300 is 0x12C and leaves 0x2C, and -1
  // becomes 0xFF.
  EXPECT_EQ(seat_packet(300, -1, 7), (std::array<std::uint8_t, 6>{0xC1, 0x06, 0xD4, 0x2C, 0xFF, 0x70}));
  EXPECT_EQ(gesture_packet(5, 129), (std::array<std::uint8_t, 5>{0xC1, 0x05, 0x18, 5, 129}));
}

TEST(SkillKinds, FixedListAndTheBuffBytes) {
  const struct {
    std::uint16_t skill;
    UseKind kind;
  } cases[] = {{16, UseKind::Buff},     {28, UseKind::Buff},      {18, UseKind::Own},    {37, UseKind::Own},
               {77, UseKind::Own},      {238, UseKind::AroundUs}, {41, UseKind::AroundUs}, {5, UseKind::AtSpot},
               {6, UseKind::Teleport},  {15, UseKind::Ally},      {58, UseKind::Nova},   {1, UseKind::Target},
               {500, UseKind::Target}};
  for (const auto& c : cases) EXPECT_EQ(skill_use_kind(c.skill), c.kind) << c.skill;

  // The table is indexed by skill number and holds 64 entries, so skill 238 has no byte and falls
  // back to the fixed list.
  std::vector<std::uint8_t> bytes(64, 0);
  bytes[8] = 1;   // around us -> buff
  bytes[5] = 3;   // at spot -> buff
  bytes[1] = 1;   // target -> buff
  bytes[6] = 1;   // the teleport keeps its kind
  bytes[18] = 3;  // own keeps its kind
  // A 2 does not turn the skill into a buff, unlike the 1 and 3 above; skill 9 stays AroundUs.
  bytes[9] = 2;
  EXPECT_EQ(skill_use_kind(8, bytes), UseKind::Buff);
  EXPECT_EQ(skill_use_kind(5, bytes), UseKind::Buff);
  EXPECT_EQ(skill_use_kind(1, bytes), UseKind::Buff);
  EXPECT_EQ(skill_use_kind(6, bytes), UseKind::Teleport);
  EXPECT_EQ(skill_use_kind(18, bytes), UseKind::Own);
  EXPECT_EQ(skill_use_kind(9, bytes), UseKind::AroundUs);
  EXPECT_EQ(skill_use_kind(238, bytes), UseKind::AroundUs);  // beyond the table
}

TEST(SkillKinds, QuickSlotStates) {
  // Skill 9 is both learned and greyed, so slot 1 shows that greyed wins over usable. Skill 122 is
  // greyed without being learned, which matters once the command flag is on.
  const std::vector<std::uint16_t> learned{7, 9};
  const std::vector<std::uint16_t> greyed{9, 122};
  QuickSlotRecord r{learned, greyed, {std::uint16_t{7}, std::uint16_t{9}, std::uint16_t{121}}, std::nullopt, false};
  auto s = quick_slot_states(r, 0, 0);
  EXPECT_EQ(s[0], (QuickSlotState{7, kSlotUsable}));
  EXPECT_EQ(s[1], (QuickSlotState{9, kSlotGreyed}));
  EXPECT_EQ(s[2], (QuickSlotState{121, kSlotNone}));  // an unlearned command skill without the flag
  EXPECT_EQ(s[3].second, kSlotNone);

  // With the flag on, command skills no longer need to be in the learned list: 122 is reported
  // greyed because it is in the greyed list, and 121 is usable because it is not.
  r.command_skills = true;
  r.quick[2] = 122;
  s = quick_slot_states(r, 0, 0);
  EXPECT_EQ(s[2], (QuickSlotState{122, kSlotGreyed}));
  r.quick[2] = 121;
  EXPECT_EQ(quick_slot_states(r, 0, 0)[2], (QuickSlotState{121, kSlotUsable}));

  // The switch names the command skill, learned or not; else the fourth skill.
  EXPECT_EQ(quick_slot_states(r, 1, 2)[3], (QuickSlotState{122, kSlotGreyed}));
  // Skill 30 is not in the learned list, yet the fourth slot reports it usable. The first argument
  // is 0 here, so the 2 after it no longer selects a command skill.
  r.fourth = 30;
  EXPECT_EQ(quick_slot_states(r, 0, 2)[3], (QuickSlotState{30, kSlotUsable}));

  // With nothing learned and the command flag off, neither the ordinary skill 7 nor 120 gets a
  // state, and an empty slot gives the same kSlotNone.
  const QuickSlotRecord empty{{}, {}, {std::uint16_t{7}, std::nullopt, std::uint16_t{120}}, std::nullopt, false};
  s = quick_slot_states(empty, 0, 0);
  EXPECT_EQ(s[0].second, kSlotNone);
  EXPECT_EQ(s[1].second, kSlotNone);
  EXPECT_EQ(s[2].second, kSlotNone);
}

// The refusal depends on the pair of item index and map, not on the map alone: map 10 refuses
// index 2 but not index 3, and map 18 refuses index 4 but not index 6.
TEST(HeroLookRules, MountsRefusedByMap) {
  const struct {
    std::uint16_t index;
    std::uint16_t map;
    bool refused;
  } cases[] = {{2, 7, true},   {2, 10, true},  {2, 18, true},  {2, 53, true},  {2, 0, false}, {3, 7, true},
               {3, 10, false}, {3, 23, true},  {4, 18, true},  {4, 24, false}, {4, 7, false}, {5, 53, true},
               {37, 20, true}, {80, 19, true}, {80, 17, false}, {6, 18, false}};
  for (const auto& c : cases) EXPECT_EQ(mount_refused_on(WornItem{13, c.index}, c.map), c.refused) << c.index << " " << c.map;
  // Index 2 on map 7 is refused in group 13; the same index in group 12 is not, so the group has
  // to be checked as well.
  EXPECT_FALSE(mount_refused_on(WornItem{12, 2}, 7));
}

TEST(HeroLookRules, TransformationOutfitAndScale) {
  // The ring's level is the index into this list, so the order matters: level 2 gives monster 14.
  // Level 6 is past the end and must give no monster.
  const std::uint16_t monsters[] = {2, 7, 14, 8, 9, 41};
  for (std::uint8_t level = 0; level < 6; ++level)
    EXPECT_EQ(ring_monster(WornItem{13, 10, level}), monsters[level]);
  EXPECT_FALSE(ring_monster(WornItem{13, 10, 6}));
  EXPECT_FALSE(ring_monster(WornItem{13, 11, 1}));
  EXPECT_EQ(hero_transformation(std::nullopt, std::nullopt, WornItem{13, 10, 2}), 14);
  // A transformation passed in the first argument beats a worn ring: 99 is returned although the
  // level 2 ring alone would give 14.
  EXPECT_EQ(hero_transformation(std::uint16_t{99}, WornItem{13, 10, 2}, std::nullopt), 99);
  EXPECT_FALSE(hero_transformation(std::nullopt, std::nullopt, std::nullopt));

  Worn worn{};
  worn[kWornRight] = WornItem{0, 3, 7};
  worn[kWornLeft] = WornItem{6, 1};
  worn[3] = WornItem{8, 2};
  // Only the hands are replaced: the right hand's 0/3 becomes 5/5 and the left is emptied, while
  // slot 3 keeps its item. Each later call starts again from `worn`, so the outfits do not build
  // on one another.
  Worn dressed = castle_outfit(worn, 1);
  EXPECT_EQ(dressed[kWornRight], (WornItem{5, 5}));
  EXPECT_FALSE(dressed[kWornLeft]);
  EXPECT_EQ(dressed[3], worn[3]);
  dressed = castle_outfit(worn, 3);
  EXPECT_EQ(dressed[kWornRight], (WornItem{4, 19}));
  EXPECT_FALSE(dressed[kWornLeft]);
  dressed = castle_outfit(worn, 2);
  EXPECT_EQ(dressed[kWornRight], (WornItem{0, 16}));
  EXPECT_EQ(dressed[kWornLeft], (WornItem{0, 16}));

  EXPECT_EQ(hero_model_scale(3), 0.88f);
  EXPECT_EQ(hero_model_scale(4), 0.95f);
  EXPECT_EQ(hero_model_scale(5), 0.92f);
  EXPECT_EQ(hero_model_scale(1), 0.9f);
}

TEST(HeroLookRules, WeaponsHeldOrSlung) {
  // Actions 187, 200 and 218 are slung outside the safe zone and 219 is held, which fixes the
  // upper end of the gesture range. Action 24 depends on the map: slung on 7, held on 53. Maps 12
  // and 20 keep weapons in hand even on a safe tile, where map 0 slings them.
  const struct {
    std::uint16_t map;
    bool safe;
    std::uint64_t action;
    bool held;
  } cases[] = {
      {0, true, 1, false},    // a town's safe zone: slung
      {0, false, 1, true},    // out of it: in the hands at once
      {0, false, 200, false}, // a gesture outside the safe zone: the map rule
      {0, false, 187, false}, {0, false, 218, false}, {0, false, 219, true},
      {7, false, 24, false},  // swimming: the map rule
      {7, false, 1, true},    {36, false, 33, false},
      {12, true, 1, true},    // the keep keeps them in hand
      {20, true, 1, true},    // and the castle
      {53, false, 24, true},
  };
  for (const auto& c : cases) EXPECT_EQ(weapons_held(c.map, c.safe, c.action), c.held) << c.map << " " << c.action;
}

TEST(HeroLookRules, PartFollowSlots) {
  // Actions 230 and 231 get slots of their own, here once with both flags set and once with both
  // clear.
  EXPECT_EQ(follow_slot(230, true, true), 5);
  EXPECT_EQ(follow_slot(231, false, false), 6);
  EXPECT_EQ(follow_slot(15, true, true), 2);
  EXPECT_EQ(follow_slot(1, false, true), 0);
  EXPECT_EQ(follow_slot(40, false, false), 3);
  EXPECT_EQ(player_part_follow(0).action, 4u);
  EXPECT_EQ(player_part_follow(2).speed, 9.5f);
  EXPECT_EQ(player_part_follow(4).action, 39u);
  EXPECT_EQ(player_part_follow(6).speed, 11.0f);
}

TEST(Gates, LevelAndEquipmentRules) {
  // The reduced level fits a whole-number division by three done before doubling: 80 / 3 is 26,
  // doubled 52, whereas doubling first would give 53. Likewise 10 becomes 6. Class 1 pays the full
  // level.
  EXPECT_EQ(gate_required_level(80, 4), 52);  // a class-4 hero at 54 passes gate 30
  EXPECT_EQ(gate_required_level(80, 5), 52);
  EXPECT_EQ(gate_required_level(20, 1), 20);
  EXPECT_EQ(gate_required_level(10, 4), 6);
  const auto g = gate_at(0, 122, 233);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->gate, 1);
  EXPECT_EQ(gate_entry_map(45), 7);
  EXPECT_EQ(gate_entry_map(56), 7);
  // Map 53 lies between 45 and 56, which both lead to 7, yet it has no entry map; the maps must
  // not be treated as one unbroken range.
  EXPECT_EQ(gate_entry_map(53), std::nullopt);
  EXPECT_EQ(gate_entry_map(62), 10);
  EXPECT_EQ(gate_entry_map(65), 10);
  EXPECT_EQ(gate_entry_map(66), std::nullopt);
}

TEST(HeroSenses, HeadLookClampsAndTilts) {
  const glm::vec2 forward = heading_forward(0.0f);  // facing -y
  EXPECT_NEAR(forward.x, 0.0f, 1e-6f);
  EXPECT_NEAR(forward.y, -1.0f, 1e-6f);
  // The cursor straight ahead, above the canvas centre line: no yaw, a tilt up.
  HeadTarget t = head_look_target(forward, {0.0f, -50.0f}, 80.0f, false);
  EXPECT_NEAR(t.yaw, 0.0f, 0.05f);
  // The tilt is 0.05 per pixel above row 180: (180 - 80) * 0.05 = 5.
  EXPECT_NEAR(t.tilt, 5.0f, 1e-4f);
  // Behind and to the side: clamped at 60, negated by side.
  t = head_look_target(forward, {10.0f, 1.0f}, 600.0f, false);
  // The offset (10, 1) lies about 96 degrees away from the forward direction (0, -1), so the yaw
  // stops at 60.
  EXPECT_EQ(std::fabs(t.yaw), 60.0f);
  // The pointer row 600 is limited to 480 first, which makes the lowest tilt -15.
  EXPECT_NEAR(t.tilt, (180.0f - 480.0f) * 0.05f, 1e-4f);
  const HeadTarget other = head_look_target(forward, {-10.0f, 1.0f}, 180.0f, false);
  EXPECT_EQ(other.yaw, -t.yaw);
  // 45 degrees to one side.
  EXPECT_NEAR(std::fabs(head_look_target(forward, {1.0f, -1.0f}, 180.0f, false).yaw), 45.0f, 0.05f);
  // With an attack target or no offset: straight.
  EXPECT_EQ(head_look_target(forward, {10.0f, 1.0f}, 100.0f, true).yaw, 0.0f);
  EXPECT_EQ(head_look_target(forward, {0.0f, 0.0f}, 100.0f, false).tilt, 0.0f);
  // The ends -1 and 1 are included because the slope of acos is infinite there, which makes them
  // the hardest points for a polynomial to match.
  for (float x : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f}) EXPECT_NEAR(polynomial_acos(x), std::acos(x), 1e-4f);
  EXPECT_NEAR(head_ease(0.04f), 0.2f, 1e-5f);
}

TEST(HeroSenses, WeaponHidingOfSkill41) {
  WeaponHideState s;
  // Skill 41 arms; action 65 reaching frame 5 hides for 15 passes.
  EXPECT_FALSE(weapon_hide_step(s, 1, std::uint16_t{41}, 65, 2.0f));
  EXPECT_TRUE(s.armed);
  // The result says that this step set the visibility, not that the weapon is hidden: it is also
  // true when the countdown ends and the weapon is shown again.
  EXPECT_TRUE(weapon_hide_step(s, 1, std::nullopt, 65, 5.0f));
  EXPECT_TRUE(s.hidden);
  EXPECT_FALSE(s.armed);
  // The step that hides already spends its one pass, so 15 becomes 14.
  EXPECT_EQ(s.countdown, 14u);
  // 14 left: passes of 5, 5, then 4 remaining is not above 4 passes: shown.
  EXPECT_FALSE(weapon_hide_step(s, 5, std::nullopt, 1, 0.0f));
  EXPECT_FALSE(weapon_hide_step(s, 5, std::nullopt, 1, 0.0f));
  EXPECT_TRUE(weapon_hide_step(s, 4, std::nullopt, 1, 0.0f));
  EXPECT_FALSE(s.hidden);
  EXPECT_EQ(s.countdown, 0u);
  // Another skill disarms; action 66 early hides on its own.
  weapon_hide_step(s, 1, std::uint16_t{41}, 1, 0.0f);
  // Skill 8 clears the arming, so action 65 past frame 5 no longer hides anything.
  weapon_hide_step(s, 1, std::uint16_t{8}, 65, 6.0f);
  EXPECT_FALSE(s.hidden);
  EXPECT_TRUE(weapon_hide_step(s, 1, std::nullopt, 66, 4.0f));
  // Action 66 hides again while already hidden, and the step still returns true.
  EXPECT_TRUE(weapon_hide_step(s, 1, std::nullopt, 66, 4.5f));
}

// A 256 by 256 grid with every tile open; a tile is found at y * 256 + x.
std::vector<std::uint8_t> open_grid() { return std::vector<std::uint8_t>(65536, 0); }

TEST(Routines, OpenGroundReach) {
  auto walk = open_grid();
  // Reach 5 at 45 degrees from (10, 10): (11,11) twice, then (12,12) blocked.
  walk[12 * 256 + 12] = 2;
  // Unit steps at 45 degrees move 0.71, 1.41 and 2.12 along each axis, so the first two land on
  // (11, 11) and the third on the blocked (12, 12). The run is therefore 2 long and ends at (11,
  // 11).
  auto runs = open_ground_reach(walk, {}, false, 10, 10, 0, 3, 4, 5);  // counter 3, seed 0: direction 1
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (OpenRun{2, 11, 11}));
  // Counters 0..7 with seed 0 visit every direction once; reach 1 tests the first cell only.
  walk = open_grid();
  walk[10 * 256 + 11] = 1;  // a safe tile east of the start is not open
  runs = open_ground_reach(walk, {}, false, 10, 10, 0, 0, 8, 1);
  // Each counter turns the direction by three eighths, and since 3 and 8 share no factor, eight
  // counters cover all eight directions. Only the closed east tile is missing, hence 7 runs.
  EXPECT_EQ(runs.size(), 7u);
  EXPECT_EQ(runs[0], (OpenRun{1, 9, 11}));  // counter 0 was closed; counter 1 is direction 3, 135 degrees
  // The allowed grid narrows it; an obstacle hides the cells behind it; off the grid is closed.
  std::vector<std::uint8_t> allowed(65536, 0);
  allowed[10 * 256 + 11] = 1;
  allowed[10 * 256 + 12] = 1;
  walk = open_grid();
  runs = open_ground_reach(walk, allowed, true, 10, 10, 0, 0, 8, 12);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (OpenRun{2, 12, 10}));
  EXPECT_TRUE(open_ground_reach(walk, {}, false, 0, 0, 4, 0, 1, 3).empty());  // direction 4 points off the grid
  EXPECT_TRUE(open_ground_reach(walk, {}, false, 10, 10, 0, 0, 8, 0).empty());
}

TEST(Routines, PinAtPoint) {
  const std::vector<MapPin> pins{
      {3, false, 0, 0, 10, 10, "a"},
      {3, false, 20, 0, 30, 10, "b"},
      {2, false, 0, 0, 100, 100, "wrong kind"},
      {3, true, 0, 0, 100, 100, "hidden"},
  };
  EXPECT_EQ(pin_at_point(5, 15, pins), "a");  // 5 below the bottom edge's middle
  // The point lies inside both 100 by 100 rectangles, so this also shows that the wrong kind and
  // the hidden pin are skipped.
  EXPECT_EQ(pin_at_point(5, 17, pins), std::nullopt);
  EXPECT_EQ(pin_at_point(25, 5, pins), "b");
  // Equal distance: the first wins.
  const std::vector<MapPin> twins{{3, false, 0, 0, 10, 10, "first"}, {3, false, 0, 0, 10, 10, "second"}};
  EXPECT_EQ(pin_at_point(5, 12, twins), "first");
  // A hit inside a rectangle loses to a nearer hit outside another.
  const std::vector<MapPin> near{{3, false, 0, 0, 100, 100, "big"}, {3, false, 40, 40, 60, 57, "small"}};
  // Closeness is measured to the middle of the bottom edge: (50, 100) of "big" is 40 away, (50,
  // 57) of "small" only 3.
  EXPECT_EQ(pin_at_point(50, 60, near), "small");
}

TEST(Routines, SlotItemTextsInSlotOrder) {
  std::map<std::uint8_t, items::Item> slots;
  // Slot 12 is filled first, yet 3 must come first in the result. The order is numeric; sorted as
  // text, "12:" would precede "3:".
  slots[12].group = 14;
  slots[3].group = 0;
  const auto texts = slot_item_texts(slots);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("3:", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1].rfind("12:", 0), 0u) << texts[1];
  EXPECT_GT(texts[0].size(), 2u) << "the item's name follows";
}

TEST(Routines, SkillGreyed) {
  // From here `f` is changed step by step and never reset, so every expectation depends on the
  // assignments above it.
  std::vector<GreyEntry> table(130, GreyEntry{true, 0, 0, 0});
  table[3] = {true, 20, 10, 0};
  table[4] = {false, 0, 0, 0};
  GreyFacts f;
  f.class_code = 1;
  f.energy = 27;
  EXPECT_TRUE(skill_greyed(3, table, f));  // needs 28
  f.energy = 28;
  EXPECT_FALSE(skill_greyed(3, table, f));
  // The same table entry asks for 10 less energy of class code 2 than of class code 1, and the
  // exact amount is enough in both cases.
  f.class_code = 2;
  f.energy = 18;
  EXPECT_FALSE(skill_greyed(3, table, f));  // needs 18
  EXPECT_FALSE(skill_greyed(4, table, f));   // no name
  EXPECT_FALSE(skill_greyed(500, table, f)); // outside the table
  f.map = 20;
  EXPECT_TRUE(skill_greyed(120, table, f));
  // An entry without a name is never greyed, so that test has to come before the map rule.
  EXPECT_FALSE(skill_greyed(4, table, f));  // not even by the castle rule
  f.map = 0;
  EXPECT_FALSE(skill_greyed(120, table, f));
  EXPECT_FALSE(skill_greyed(56, table, f));
  f.pet = WornItem{13, 2};
  EXPECT_TRUE(skill_greyed(56, table, f));
  EXPECT_TRUE(skill_greyed(62, table, f));
  EXPECT_TRUE(skill_greyed(20, table, f));
  f.pet = WornItem{13, 4};
  EXPECT_FALSE(skill_greyed(62, table, f));
  EXPECT_TRUE(skill_greyed(41, table, f));  // an empty right hand is not armed
  f.right = WornItem{0, 3};
  EXPECT_FALSE(skill_greyed(41, table, f));
  // An item in the left hand greys skill 41 again, although the right hand is still armed.
  f.left = WornItem{5, 1};
  EXPECT_TRUE(skill_greyed(41, table, f));
  EXPECT_TRUE(skill_greyed(15, table, f));
  f.party_has_members = true;
  EXPECT_FALSE(skill_greyed(15, table, f));
  EXPECT_TRUE(skill_greyed(47, table, f));
  f.pet = WornItem{13, 3};
  f.right = WornItem{3, 1};
  EXPECT_FALSE(skill_greyed(47, table, f));
}

}  // namespace
}  // namespace orv::player
