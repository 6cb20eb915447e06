/*
 * Checks three lookups with literal inputs: the pose of an item lying on the ground, the level row
 * of a monster number, and the party member a position mark belongs to. The cases sit on both
 * sides of the tables' edges, so a range that grows or shrinks by one shows up. No files or shared
 * state are involved.
 */
#include "assets/content/monster_level.hpp"
#include "assets/helpers/position_marks.hpp"
#include "assets/items/ground_pose.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::assets;

TEST(ItemGroundPose, Lookups) {
  // What a group and index without a row of their own get.
  const ItemPose fallback{std::nullopt, {0, 0, -45}, 0};
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    ItemPose want;
  };
  // Neighbours pin the range ends: in group 6 index 21 still has its own pose and 22 falls back,
  // while in group 7 index 44 has 1.5 and 45 has no such value but keeps the -160.
  const Case cases[] = {
      {0, 19, {0.7f, {60, 0, -45}, 0}},
      {0, 18, {std::nullopt, {60, 0, -45}, 0}},
      {0, 29, fallback},
      {7, 39, {1.5f, {0, 0, 45}, -160}},
      {7, 44, {1.5f, {0, 0, 45}, -160}},
      {7, 45, {std::nullopt, {0, 0, -45}, -160}},
      {7, 15, fallback},
      {6, 0, {std::nullopt, {0, 270, 225}, 0}},
      {6, 21, {std::nullopt, {0, 270, 225}, 0}},
      {6, 22, fallback},
      {9, 60, {std::nullopt, {270, 0, -45}, -50}},
      {12, 129, {0.6f, {0, 0, -45}, 0}},
      {13, 18, {0.48f, {165, -168, 198}, 0}},
      {14, 99, {1.0f, {70, 0, 0}, 0}},
      {14, 172, {0.5f, {0, 0, 90}, 0}},
      {15, 27, {0.8f, {270, 0, -45}, 0}},
      {16, 0, fallback},
      {255, 1, fallback},
      {3, 512, fallback},
  };
  for (const Case& c : cases) EXPECT_EQ(item_ground_pose(c.group, c.index), c.want) << int(c.group) << "," << c.index;
}

TEST(MonsterLevel, KnownRowsAndGaps) {
  EXPECT_EQ(monster_level(0), (MonsterLevel{6, 100}));
  EXPECT_EQ(monster_level(1), (MonsterLevel{9, 140}));
  EXPECT_EQ(monster_level(2), (MonsterLevel{4, 60}));
  EXPECT_EQ(monster_level(5), (MonsterLevel{38, 1400}));
  EXPECT_EQ(monster_level(701), (MonsterLevel{300, 20000000}));
  EXPECT_EQ(monster_level(761), (MonsterLevel{80, 30000}));
  // 700 and 762 lie just outside the rows 701 and 761 checked above, and 65535 is the largest
  // index the type can hold.
  for (std::uint16_t missing : {3, 700, 762, 65535}) EXPECT_FALSE(monster_level(missing)) << missing;
}

TEST(NameListedMark, OwnNameAndMembers) {
  const std::vector<std::string> members{"Ada", "Bram", "Cora", "Hero"};
  PositionMark mark{.name = "Hero", .x = 1, .y = 2, .time_stamp = 9, .map = 3};
  const auto both = name_listed_mark(members, "Hero", mark);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->member, 3u);
  EXPECT_EQ(both->mark.name, "Hero");
  EXPECT_EQ(both->mark.map, 3);
  // Without "Hero" in the list, the own name is still accepted and reported as member 0, the same
  // number \"Ada\" has; with it in the list, its real position 3 is used.
  const auto own = name_listed_mark(std::span(members).first(3), "Hero", mark);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->member, 0u);
  mark.name = "Bram";
  EXPECT_EQ(name_listed_mark(members, "Hero", mark)->member, 1u);
  mark.name = "bram";
  EXPECT_FALSE(name_listed_mark(members, "Hero", mark)) << "names compare byte for byte";
}

}  // namespace
