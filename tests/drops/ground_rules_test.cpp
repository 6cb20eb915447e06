// The ground items' pure rules: raw packets, poses, piles, the fall and the Space choice.
#include "drops/ground_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orv::drops {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The entries of a C2 20 packet vary in length, so an index is found only by stepping over the
// item before it. Bit 7 of the high index byte marks a new drop and is taken off: 0x81 0x05 gives
// 0x0105. C1 2F puts the low byte first instead, so 0x34 0x92 gives 0x1234, and with byte 3 at
// zero it reports nothing.
TEST(NewDropIndexes, MarkedEntriesOfC220AndPelkDropsOfC12F) {
  struct Case {
    const char* what;
    Bytes raw;
    std::vector<std::uint16_t> want;
  };
  // An entry here is two index bytes, two more bytes and five item bytes, the last being the flag
  // byte that announces extra bytes. In the cut case the second entry's index is readable, yet it
  // is not reported because its item is incomplete; the first entry is kept.
  const Case cases[] = {
      // Two entries: 0x0105 new, 0x0006 old; the second item carries an option byte (flag bit 0).
      {"two entries", {0xC2, 0, 22, 0x20, 2, 0x81, 0x05, 10, 11, 0, 0, 0, 0, 0x00, 0x00, 0x06, 12, 13, 0, 0, 0, 0, 0x01, 7},
       {0x0105}},
      {"both new", {0xC2, 0, 21, 0x20, 2, 0x80, 0x01, 1, 1, 0, 0, 0, 0, 0, 0x80, 0x02, 1, 1, 0, 0, 0, 0, 0}, {1, 2}},
      // An extension block: flag bit 7, its count nibble 2 says three more bytes.
      {"extension", {0xC2, 0, 23, 0x20, 2, 0x00, 0x01, 1, 1, 0, 0, 0, 0, 0x80, 0x02, 1, 2, 0x80, 0x09, 1, 1, 0, 0, 0, 0, 0},
       {9}},
      {"cut short: the scan stops", {0xC2, 0, 16, 0x20, 2, 0x80, 0x01, 1, 1, 0, 0, 0, 0, 0, 0x80, 0x02, 1, 1, 0}, {1}},
      {"count 0", {0xC2, 0, 5, 0x20, 0}, {}},
      {"pelk", {0xC1, 12, 0x2F, 1, 0x34, 0x92, 5, 6, 0, 0, 0, 0}, {0x1234}},
      {"pelk, short", {0xC1, 5, 0x2F, 1, 0x34}, {}},
      {"pelk, byte 3 zero", {0xC1, 12, 0x2F, 0, 0x34, 0x12, 5, 6, 0, 0, 0, 0}, {}},
      {"another code", {0xC1, 12, 0x30, 1, 0x34, 0x12, 5, 6, 0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(new_drop_indexes(c.raw), c.want) << c.what;
}

TEST(RawPackets, TeleportAndPickUpAnswers) {
  // A teleport needs all seven bytes and a byte 4 other than zero; the two refusals below each
  // break one of these.
  EXPECT_TRUE(is_hero_teleport(Bytes{0xC3, 7, 0x1C, 0x0F, 0x01, 0, 0}));
  EXPECT_FALSE(is_hero_teleport(Bytes{0xC3, 6, 0x1C, 0x0F, 0x01, 0}));
  EXPECT_FALSE(is_hero_teleport(Bytes{0xC3, 7, 0x1C, 0x0F, 0x00, 0, 0}));

  struct Case {
    Bytes raw;
    std::optional<std::string> line;
  };
  // Byte 3 picks the line: 0xFF, 0xFE and 0xFD have their own meanings, while 0x0C is read as slot
  // 12. The amount after 0xFE has its high byte first, so 00 01 00 02 is 65538; with one byte
  // missing the line is still written, with None. A packet without byte 3, or one headed C1, gives
  // no line.
  const Case cases[] = {
      {{0xC3, 4, 0x22, 0xFF}, "drops: pick up refused"},
      {{0xC3, 8, 0x22, 0xFE, 0x00, 0x01, 0x00, 0x02}, "drops: pelk now Some(65538) (C3 22 FE: a pick-up or a purchase)"},
      {{0xC3, 7, 0x22, 0xFE, 0x00, 0x01, 0x00}, "drops: pelk now None (C3 22 FE: a pick-up or a purchase)"},
      {{0xC3, 4, 0x22, 0xFD}, "drops: picked up onto a stack"},
      {{0xC3, 4, 0x22, 0x0C}, "drops: picked up into slot 12"},
      {{0xC3, 3, 0x22}, std::nullopt},
      {{0xC1, 4, 0x22, 0x0C}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pick_answer_line(c.raw), c.line);
}

TEST(GroundPose, OverridesRemappedKindsAndGroupScales) {
  struct Case {
    Kind kind;
    std::array<float, 3> angles;
    float scale;
  };
  // Kinds read group, index, level. Level matters for some: (14, 11) is 0.8 in size at level 5 but
  // 0.2 at level 9.
  const Case cases[] = {
      {{14, 11, 5}, {270, 0, 45}, 0.8f},    // a medal
      {{14, 11, 9}, {0, 0, -45}, 0.2f},     // own scale
      {{14, 21, 2}, {115, 75, 8}, 0.4f},
      {{13, 14, 1}, {0, 0, 45}, 0.5f},
      {{13, 20, 7}, {0, 0, -45}, 0.8f},     // any level
      {{14, 1, 0}, {}, 1.0f},               // group 14 index 1
      {{12, 3, 0}, {}, 0.5f},
      {{5, 13, 0}, {}, 0.7f},
      {{5, 14, 0}, {}, 0.8f},
      {{15, 0, 0}, {}, 0.7f},
  };
  for (const Case& c : cases) {
    const GroundPose pose = ground_pose(c.kind);
    // Zero angles in a case mean they are not compared, so those rows check the scale alone.
    if (c.angles != std::array<float, 3>{}) EXPECT_EQ(pose.angles, c.angles) << int(c.kind.group) << "/" << c.kind.index;
    EXPECT_FLOAT_EQ(pose.scale, c.scale) << int(c.kind.group) << "/" << c.kind.index;
  }
  // (13, 19) lies like another kind chosen by its level; level 3 and up like (5, 18).
  EXPECT_EQ(ground_pose({13, 19, 1}).angles, ground_pose({0, 19, 1}).angles);
  // Level 4 takes the scale of (5, 18).
  EXPECT_FLOAT_EQ(ground_pose({13, 19, 4}).scale, 0.8f);
  EXPECT_FLOAT_EQ(ground_pose({13, 19, 0}).scale, 0.7f);  // as (5, 10)

  EXPECT_EQ(rest_lift(Kind{5, 0, 0}), 70.0f);
  EXPECT_EQ(rest_lift(Kind{6, 0, 0}), 30.0f);
  EXPECT_EQ(rest_lift(kind_of(std::nullopt)), 30.0f) << "pelk counts as group 14";
}

TEST(Special, JewelsAndTokensAreBold) {
  // Item takes the index before the group, the reverse of this helper's arguments.
  const auto special = [](std::uint8_t g, std::uint16_t i) { return is_special(items::Item{i, g}, nullptr); };
  EXPECT_TRUE(special(12, 15));
  EXPECT_TRUE(special(12, 140));
  EXPECT_TRUE(special(13, 14));
  EXPECT_TRUE(special(14, 42));
  // Index 15 is bold in group 12 but not in 14 or 0, so the group and index must be matched
  // together.
  EXPECT_FALSE(special(14, 15));
  EXPECT_FALSE(special(12, 144));
  EXPECT_FALSE(special(0, 15));
}

TEST(Pile, CoinsByAmountAndOffsetsWithinReach) {
  // The count steps from 3 to 4 at 64 and reaches 12 at 576, where it stays even for four billion.
  // No amount at all means a single item, unlike an amount of 0, which still gives 3 coins.
  const std::pair<std::optional<std::uint32_t>, std::uint32_t> cases[] = {
      {0, 3}, {63, 3}, {64, 4}, {575, 11}, {576, 12}, {4000000000u, 12}, {std::nullopt, 1}};
  for (const auto& [amount, n] : cases) EXPECT_EQ(pile_size(amount), n) << amount.value_or(0);

  EXPECT_EQ(pile_offsets(7, 1), (std::vector<glm::vec2>{glm::vec2(0.0f)})) << "a single item lies on its spot";
  const std::vector<glm::vec2> coins = pile_offsets(7, 12);
  ASSERT_EQ(coins.size(), 12u);
  // The small margin allows for float rounding at the edge of the 32 unit reach.
  for (const glm::vec2 c : coins) EXPECT_LT(std::hypot(c.x, c.y), 32.0f + 1e-3f);
  EXPECT_NE(pile_offsets(8, 12), coins) << "each model entity lays its pile out differently";
}

TEST(Fall, RisesFourFramesThenLandsOnTheTwelfth) {
  // Rest at ground + 30, start at ground + 180 with speed 20.
  Fall fall{180.0f, 20.0f, 0.0f};
  // One step of 0.04 s is one animation frame. The heights fit a speed that loses 6 a frame: 20 +
  // 14 + 8 + 2 lifts 180 to 224 by frame 4, then the fall brings it to 70 on frame 11 and 24 on
  // frame 12, below the rest height of 30.
  for (int frame = 1; frame <= 11; ++frame) {
    EXPECT_FALSE(step_fall(fall, 30.0f, 0.04f)) << frame;
    if (frame == 4) EXPECT_FLOAT_EQ(fall.height, 224.0f);
  }
  EXPECT_TRUE(step_fall(fall, 30.0f, 0.04f));

  // A weapon resting at + 70 lands on the eleventh; one long frame steps every animation frame.
  Fall weapon{180.0f, 20.0f, 0.0f};
  // 0.44 s holds eleven frames of 0.04 s. Reaching the rest height exactly counts as landing, and
  // no part of a frame is left over.
  EXPECT_TRUE(step_fall(weapon, 70.0f, 0.44f));
  EXPECT_FLOAT_EQ(weapon.height, 70.0f);
  EXPECT_FLOAT_EQ(weapon.frames, 0.0f);
}

TEST(Transforms, LiftAlongTheTurnedModelAndTiltInTheAir) {
  Lying lying;
  lying.world_x = 150.0f;
  lying.world_y = 250.0f;
  lying.angle_x = 90.0f;
  lying.scale = 0.5f;
  lying.lift = 20.0f;
  const Placed at_rest = lying_transform(lying, 40.0f);
  // The lift is scaled with the model: 20 x 0.5 puts it 10 units from the spot.
  EXPECT_NEAR(glm::length(at_rest.translation - glm::vec3(150.0f, 250.0f, 40.0f)), 10.0f, 1e-3f);
  EXPECT_NEAR(at_rest.translation.z, 40.0f, 1e-3f) << "turned 90 degrees about x, the lift lies flat";

  const Placed up = air_transform(lying, 100.0f, 2.0f);
  const Placed flat = lying_transform(Lying{150.0f, 250.0f, 0.0f, -20.0f, 0.0f, 0.0f, 0.5f, 20.0f, false}, 100.0f);
  // A quaternion and its negative are the same turn, so the dot product is compared without its
  // sign. Speed 2 gives a tilt of -20, in place of the 90 set above.
  EXPECT_NEAR(std::abs(glm::dot(up.rotation, flat.rotation)), 1.0f, 1e-5f) << "the tilt -10 x speed replaces angle x";
  lying.shield = true;
  const Placed shield = air_transform(lying, 100.0f, 2.0f);
  // A shield keeps its 90 about x and takes the -20 tilt on the second angle.
  EXPECT_NEAR(std::abs(glm::dot(shield.rotation, pose_rotation(90.0f, -20.0f, 0.0f))), 1.0f, 1e-5f);
}

TEST(SpacePick, LowestIndexWithinThreeTilesWhicheverIsNearer) {
  // Each entry is index, x, y, in no particular order. Item 7 is nearest, but 4 is the lowest
  // index within reach; 2 would win if a distance of exactly 300 counted.
  const Lay lying[] = {{9, 350.0f, 100.0f}, {4, 100.0f, 350.0f}, {7, 200.0f, 100.0f}, {2, 400.0f, 100.0f}};
  // From (100, 100): 9 at 250, 4 at 250, 7 at 100, 2 at exactly 300 (not taken).
  EXPECT_EQ(space_pick({100.0f, 100.0f}, lying), 4);
  EXPECT_EQ(space_pick({1000.0f, 1000.0f}, lying), std::nullopt);
}

}  // namespace
}  // namespace orv::drops
