/*
 * Checks rules that work on plain values, with no world or actor set up first: gesture lookup,
 * walking pace, the reading of raw packet bytes, fading and name boxes by class number, and the
 * look worn on castle maps. Each test feeds literal inputs to free functions and compares what
 * they return, so no state passes between tests. The packet functions take the whole packet with
 * its header bytes, and an empty list or empty optional is their answer to input they do not
 * accept.
 */
#include "actors/messages/actor_messages.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::actors {
namespace {

// The body number can pick the action: byte 130 gives 238 for body 3 but 237 for body 2, while
// byte 148 gives 228 for both bodies tried.
TEST(ActorRules, GestureTableLoopsTheHeldOnesAndPlaysTheRestOnce) {
  struct Case {
    std::uint8_t byte;
    std::int32_t body;
    std::uint64_t action;
    float speed;
    bool loops;
  };
  const Case cases[] = {
      {148, 3, 228, 8.0f, false}, {148, 1, 228, 8.0f, false}, {130, 3, 238, 5.0f, true},
      {130, 2, 237, 5.0f, true},  {128, 3, 235, 10.0f, true}, {129, 4, 239, 10.0f, true},
      {131, 1, 187, 8.0f, false}, {140, 3, 206, 7.0f, false}, {140, 1, 205, 7.0f, false},
      {146, 3, 217, 8.0f, false},
  };
  for (const Case& c : cases) {
    const auto g = gesture_for(c.byte, c.body);
    ASSERT_TRUE(g) << int(c.byte);
    EXPECT_EQ(g->action, c.action) << int(c.byte) << " body " << c.body;
    EXPECT_FLOAT_EQ(g->speed, c.speed) << int(c.byte);
    EXPECT_EQ(g->loops, c.loops) << int(c.byte);
  }
  // A byte without a gesture gives an empty result, so callers must test it before reading the
  // action or speed.
  EXPECT_FALSE(gesture_for(127, 1));
  EXPECT_FALSE(gesture_for(149, 1));
  EXPECT_FALSE(gesture_for(122, 1));
}

TEST(ActorRules, PaceCatchesUpWithTheServerWithinLimits) {
  PaceInputs in;
  in.behind = 1.5f;
  EXPECT_FLOAT_EQ(walk_pace(in), 1.25f);
  in.behind = 6.0f;
  EXPECT_FLOAT_EQ(walk_pace(in), 2.5f);
  in.behind = 0.5f;
  EXPECT_FLOAT_EQ(walk_pace(in), 1.0f);

  // Summons of 760 and 761 pace by the walk left against the server's steps.
  PaceInputs summon;
  summon.summon = true;
  summon.class_number = 760;
  summon.steps = 4;
  summon.remaining = 400.0f;
  // 4 steps x 0.25 make 1, so 400 / 1 / 250 = 1.6 lies inside the limits; the next two distances
  // would give 40 and 0.04 and land on 3.0 and 0.5.
  EXPECT_FLOAT_EQ(walk_pace(summon), std::clamp(400.0f / (4 * 0.25f) / 250.0f, 0.5f, 3.0f));
  summon.remaining = 10000.0f;
  EXPECT_FLOAT_EQ(walk_pace(summon), 3.0f);
  summon.remaining = 10.0f;
  EXPECT_FLOAT_EQ(walk_pace(summon), 0.5f);
  summon.class_number = 11;
  EXPECT_FLOAT_EQ(walk_speed_of(summon), 375.0f);
  summon.class_number = 700;
  EXPECT_FLOAT_EQ(walk_speed_of(summon), 166.66666f);
}

TEST(ActorRules, RawPacketsAreReadOnlyWhenLongEnough) {
  // C2 13 with two records, the second flagged as new.
  std::vector<std::uint8_t> c2_13{0xC2, 0x00, 25, 0x13, 2};
  const std::uint8_t first[10] = {0x00, 0x10, 0, 0, 5, 6, 5, 6, 0x20, 0};
  // The index comes high byte first with the new flag as its top bit: 0x80 0x11 is index 0x11,
  // flagged.
  const std::uint8_t second[10] = {0x80, 0x11, 0, 1, 7, 8, 7, 8, 0x30, 0};
  c2_13.insert(c2_13.end(), first, first + 10);
  c2_13.insert(c2_13.end(), second, second + 10);
  EXPECT_EQ(just_created_flags(c2_13).indices, std::vector<std::uint16_t>{0x11});
  // A record cut short is not read.
  c2_13.resize(17);
  // 5 header bytes and one 10-byte record make 15, so 17 bytes still hold the second record's flag
  // and index, yet it must not be reported.
  EXPECT_TRUE(just_created_flags(c2_13).indices.empty());

  std::vector<std::uint8_t> c2_12(28, 0);
  c2_12[0] = 0xC2;
  c2_12[3] = 0x12;
  // In this packet the low byte comes first: 0x34, 0x81 is 0x8134, which is index 0x0134 without
  // its top bit.
  c2_12[4] = 0x34;
  c2_12[5] = 0x81;
  c2_12[27] = 0x5A;
  const JustCreated player = just_created_flags(c2_12);
  EXPECT_EQ(player.indices, std::vector<std::uint16_t>{0x0134});
  ASSERT_TRUE(player.player_appearance);
  EXPECT_EQ(player.player_appearance->second, 0x5A);
  c2_12.resize(27);
  EXPECT_FALSE(just_created_flags(c2_12).player_appearance);

  const std::vector<std::uint8_t> summon_none{0xC2, 0x00, 24, 0x1F, 0, 0x80, 0x05};
  EXPECT_TRUE(just_created_flags(summon_none).indices.empty());

  EXPECT_TRUE(is_teleport_packet(std::vector<std::uint8_t>{0xC3, 7, 0x1C, 0x0F, 0x01, 0, 0}));
  EXPECT_FALSE(is_teleport_packet(std::vector<std::uint8_t>{0xC3, 6, 0x1C, 0x0F, 0x01, 0}));
  EXPECT_FALSE(is_teleport_packet(std::vector<std::uint8_t>{0xC3, 7, 0x1C, 0x0F, 0x02, 0, 0}));

  EXPECT_FALSE(raw_action(std::vector<std::uint8_t>{0xC1, 6, 0x18, 0x00, 0x10, 3}));
  // 8 bytes are enough for the index but hold only half a target, so the target stays 0; the ninth
  // byte below completes 0x02 0x00, high byte first, as 512.
  const auto no_target = raw_action(std::vector<std::uint8_t>{0xC1, 8, 0x18, 0x80, 0x10, 3, 130, 0x02});
  ASSERT_TRUE(no_target);
  EXPECT_EQ(no_target->index, 0x10);
  EXPECT_EQ(no_target->target, 0);
  const auto with_target = raw_action(std::vector<std::uint8_t>{0xC1, 9, 0x18, 0x00, 0x10, 3, 120, 0x02, 0x00});
  ASSERT_TRUE(with_target);
  EXPECT_EQ(with_target->target, 512);
}

TEST(ActorRules, ClassesThatFadeAndShowNameBoxes) {
  EXPECT_TRUE(class_fades(false, 44));
  // Class 44 fades above with the first argument false, so its place in this list counts only when
  // that argument is true.
  for (std::uint16_t c : {21, 44, 53, 54, 703, 85, 91, 97, 114, 120, 126, 139}) EXPECT_FALSE(class_fades(true, c)) << c;
  EXPECT_TRUE(class_fades(true, 0));
  EXPECT_FALSE(plain_monster(230, false, "NPC/Man01.bmd"));
  EXPECT_FALSE(plain_monster(105, false, "Monster/Monster01.bmd"));
  EXPECT_TRUE(plain_monster(216, true, "Monster/x.bmd"));
  EXPECT_FALSE(plain_monster(216, false, "Monster/x.bmd"));
  EXPECT_TRUE(plain_monster(300, false, "Monster/Monster01.bmd"));
  EXPECT_FALSE(plain_monster(300, false, "NPC/Man01.bmd"));
  EXPECT_TRUE(plain_monster(0, false, "Monster/Monster01.bmd"));
  EXPECT_EQ(monster_content_tier(256), std::optional<std::uint8_t>(2));
  EXPECT_EQ(monster_content_tier(430), std::optional<std::uint8_t>(9));
  EXPECT_FALSE(monster_content_tier(0));
}

TEST(ActorRules, CastleDressReplacesWeaponsWingsAndPet) {
  ActorLook worn;
  // Every slot starts filled alike, so a slot that is emptied or replaced shows.
  for (LookSlot& slot : worn) slot = LookSlot{7, 2, 3, 0, 0};
  struct Case {
    std::int32_t class_code;
    LookSlot right;
    LookSlot left;
  };
  const LookSlot empty{};
  const Case cases[] = {
      {3, {19, 4, 0, 0, 0}, empty},
      {1, {5, 5, 0, 0, 0}, empty},
      {2, {16, 0, 0, 0, 0}, {16, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ActorLook dressed = castle_dress(worn, c.class_code);
    EXPECT_EQ(dressed[0], c.right) << c.class_code;
    EXPECT_EQ(dressed[1], c.left) << c.class_code;
    EXPECT_TRUE(dressed[7].empty());
    EXPECT_TRUE(dressed[8].empty());
    for (int k = 2; k < 7; ++k) EXPECT_EQ(dressed[k], worn[k]) << "slot " << k << " keeps the record's item";
  }
}

}  // namespace
}  // namespace orv::actors
