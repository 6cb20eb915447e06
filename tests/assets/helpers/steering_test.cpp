/*
 * Checks the steering arithmetic: a capped turn between two angles, its use for heading and pitch
 * while flying at a target, and the point a raven follows on its owner's model. The
 * face_towards_target cases change one SteeredState over several calls, so the order of those
 * calls matters. The raven cases start from an owner that does have a raven and alter one thing at
 * a time.
 */
#include "assets/helpers/steering.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::assets;

TEST(TurnToward, AtMostTenDegreesTheShortWay) {
  struct Case {
    float current, target, want;
  };
  // From 350 to 5 is 15 degrees through zero, so the cap gives 360, written as 0. From 200 to 10
  // the way up is 170 and the way down 190, hence 210. An exact half turn, 180 to 0, goes down. A
  // negative start counts as its positive equal: -10 is 350 and reaches 340.
  const Case cases[] = {{350, 5, 0},   {0, 300, 350},  {0, 355, 355}, {90, 95, 95},  {90, 200, 100},
                        {-10, 340, 340}, {200, 100, 190}, {200, 10, 210}, {355, 2, 2}, {180, 0, 170}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(turn_toward(c.current, c.target), c.want) << c.current << " -> " << c.target;
}

SteeredState at_height(float z, glm::vec3 target) {
  SteeredState s;
  s.position = {0, 0, z};
  s.target = target;
  return s;
}

TEST(FaceTowardsTarget, HeadingAlongY) {
  SteeredState s = at_height(200, {0, 500, 120});
  // The target lies along +y, which is heading 180; 175 is within one step of it, so the call
  // lands exactly there. Along -y the heading is 0.
  s.heading = 175;
  face_towards_target(s, std::nullopt, 0, 0, 0);
  EXPECT_FLOAT_EQ(s.heading, 180);
  s.heading = 5;
  // A target passed in replaces the stored one, while nullopt in the later calls keeps it.
  face_towards_target(s, glm::vec3(0, -500, 120), 0, 0, 0);
  EXPECT_FLOAT_EQ(s.heading, 0);
  EXPECT_EQ(s.target, glm::vec3(0, -500, 120));
  // Level with the target (its z + 80) the wanted pitch is 360: reached from 355, turned toward from 300.
  s.pitch = 355;
  face_towards_target(s, std::nullopt, 0, 0, 0);
  EXPECT_FLOAT_EQ(s.pitch, 360);
  s.pitch = 300;
  face_towards_target(s, std::nullopt, 0, 0, 0);
  EXPECT_FLOAT_EQ(s.pitch, 310);
}

TEST(FaceTowardsTarget, WobbleAndHeightLimits) {
  SteeredState s = at_height(200, {100, 0, 120});
  // 90 already faces a target along +x, so the 0.8 added to the heading comes from the wobble and
  // not from turning.
  s.heading = 90;
  face_towards_target(s, std::nullopt, 1, 1, 0);
  EXPECT_FLOAT_EQ(s.heading, 90.8f);
  EXPECT_FLOAT_EQ(s.wobble.x, 0.12f);
  EXPECT_FLOAT_EQ(s.wobble.y, 0.64f);

  // Outside the height limits the target no longer sets the pitch: this one is far above, yet the
  // pitch is -5, and the high case gets +5 with its target far below. The wobble stays at 0 in
  // both.
  SteeredState low = at_height(99, {100, 0, 5000});
  face_towards_target(low, std::nullopt, 5, 0, 0);
  EXPECT_EQ(low.pitch, -5);
  EXPECT_EQ(low.wobble.x, 0);
  SteeredState high = at_height(1401, {100, 0, -5000});
  face_towards_target(high, std::nullopt, 5, 0, 1000);
  EXPECT_EQ(high.pitch, 5);
  EXPECT_EQ(high.wobble.x, 0);
}

// A model of `bones` bones at their origins, bone 37 moved along x by 5.
Animated posed_model(std::size_t bones) {
  auto model = std::make_shared<orv::bmd::BmdModel>();
  model->actions.push_back({1, false, 0});
  for (std::size_t b = 0; b < bones; ++b) {
    orv::bmd::BmdBone bone;
    // One key per bone with the identity rotation (GLM takes w first), so the bone's position is
    // the key's translation.
    bone.keys.push_back({glm::vec3(b == 37 ? 5.0f : 0.0f, 0, 0), glm::quat(1, 0, 0, 0)});
    model->bones.push_back(bone);
  }
  Animated a;
  a.model = model;
  return a;
}

RavenOwner raven_owner() {
  RavenOwner o;
  o.slots[0] = WornSlot{0, 5, 13, 0};
  o.tile_x = 3;
  o.tile_y = 4;
  return o;
}

TEST(RavenFollowPose, PointOnBone37) {
  engine::Transform tf = engine::Transform::from_xyz(100, 200, 0);
  tf.scale = glm::vec3(2.0f);
  // The bone is at (5, 0, 0) and the point sits at (-10, 0, 10) from it, giving (-5, 0, 10). Scale
  // 2 makes that (-10, 0, 20), and the translation (100, 200, 0) brings it to (90, 200, 20).
  const auto pose = raven_follow_pose(raven_owner(), tf, posed_model(40), {});
  ASSERT_TRUE(pose);
  EXPECT_EQ(pose->point, glm::vec3(90, 200, 20));
  EXPECT_EQ(pose->transform, tf);

  // 37 bones end at index 36, so there is no bone 37 and the point is the owner's own position,
  // without the offset.
  const auto small = raven_follow_pose(raven_owner(), tf, posed_model(37), {});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->point, tf.translation);

  Animated rooted = posed_model(40);
  rooted.root = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1));
  EXPECT_EQ(raven_follow_pose(raven_owner(), engine::Transform{}, rooted, {})->point, glm::vec3(-5, 0, 11));
}

TEST(RavenFollowPose, WhoHasARavenAndTheTile) {
  const engine::Transform tf;
  const Animated model = posed_model(2);
  RavenOwner o = raven_owner();
  o.slots[0].index = 4;
  EXPECT_FALSE(raven_follow_pose(o, tf, model, {}));
  o = raven_owner();
  o.slots[0].presence = -1;
  EXPECT_FALSE(raven_follow_pose(o, tf, model, {}));
  o = raven_owner();
  o.slots[0].state = 2;
  EXPECT_FALSE(raven_follow_pose(o, tf, model, {}));

  o = raven_owner();
  o.slots[1] = WornSlot{0, 4, 13, 0};
  std::vector<std::uint8_t> grid(65536, 0);
  // The grid is 256 by 256, row by row: tile (3, 4) is cell 3 + 256 * 4 = 1027. The first 100
  // cells do not reach it, which counts as unmarked.
  grid[3 + 256 * 4] = 1;
  const auto pose = raven_follow_pose(o, tf, model, grid);
  ASSERT_TRUE(pose);
  EXPECT_TRUE(pose->second_slot);
  EXPECT_TRUE(pose->on_marked_tile);
  EXPECT_FALSE(raven_follow_pose(o, tf, model, std::span(grid).first(100))->on_marked_tile) << "a short grid";
  o.tile_x = 256;
  EXPECT_FALSE(raven_follow_pose(o, tf, model, grid)->on_marked_tile);
}

}  // namespace
