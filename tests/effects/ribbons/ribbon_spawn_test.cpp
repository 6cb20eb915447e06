// The ribbon helpers: circling glows and flare trails, and following a moving point.
#include "effects/draws.hpp"
#include "effects/ribbons/ribbon_spawn.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects_core/shared_rng.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orv::effects {
namespace {

using effects_test::Draws;
using effects_test::expect_vec;

TEST(RibbonSpawn, GlowSpriteIsACirclingHeadWithoutABody) {
  shared_rng_reset(1234u);
  Draws d(1234u);
  Scene scene;
  scene.next_joint_id = 41;
  spawn_glow_sprite({10, 20, 30}, {1, 0.5f, 0}, scene);
  const float u1 = d.next();
  const float u2 = d.next();
  const float u3 = d.next();
  ASSERT_EQ(scene.joints.size(), 1u);
  const Joint& j = scene.joints[0];
  EXPECT_EQ(j.id, 42u);
  EXPECT_EQ(j.kind, JointKind::Circling);
  EXPECT_FLOAT_EQ(j.params[5], 300.0f * u1 - 150.0f);
  EXPECT_FLOAT_EQ(j.params[8], 4.0f * u2 + 1.0f);
  EXPECT_FLOAT_EQ(*j.head_size, 0.19f + 0.01f * std::floor(6.0f * u3));
  EXPECT_EQ(j.max_points, 0u);
  // A tick places it on its circle and draws only its head.
  step_ribbons(scene, 1, {});
  EXPECT_TRUE(scene.joints[0].tail.empty());
  ASSERT_EQ(scene.sprites.size(), 1u);
  EXPECT_NEAR(glm::length(glm::vec2(scene.joints[0].head) - glm::vec2(10, 20)), 40.0f, 1e-3f);
  EXPECT_FLOAT_EQ(scene.joints[0].head.z, 30.0f + 4.0f * u2 + 1.0f);
}

TEST(RibbonSpawn, FlareParticlesTurnedBothWaysCircleInOppositeSenses) {
  Scene scene;
  for (const bool strong : {false, true}) {
    for (const float turn : {1.0f, -1.0f}) {
      shared_rng_reset(99u);  // the same draws for both senses
      push_flare_particle({0, 0, 0}, {1, 1, 1}, scene, strong, turn);
    }
  }
  EXPECT_EQ(scene.joints[2].colour_mode, 3u);
  EXPECT_EQ(scene.joints[2].life, 50);
  EXPECT_EQ(scene.joints[0].life, 100);
  step_ribbons(scene, 1, {});
  step_ribbons(scene, 2, {});
  for (std::size_t k : {0u, 2u}) {
    const glm::vec3 a = scene.joints[k].direction;
    const glm::vec3 b = scene.joints[k + 1].direction;
    // Mirrored across the x axis: the same x, opposite y.
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, -b.y, 1e-4f);
    EXPECT_GT(std::abs(a.y), 1e-3f);
    EXPECT_EQ(scene.joints[k].tail.size(), 2u);
  }
}

TEST(RibbonSpawn, KeepJointFollowingMovesTheHeadAndDropsStaleEntries) {
  Scene scene;
  Joint j;
  j.kind = JointKind::Driven;
  j.max_points = 4;
  j.width = 10.0f;
  j.life = 0;
  const std::uint32_t id = push_joint(scene, j);
  HeadFollowPoints points{{{7u, 3}, glm::vec3(1, 2, 3)}, {{7u, std::numeric_limits<std::int32_t>::max()}, glm::vec3(4, 5, 6)},
                          {{7u, 0}, glm::vec3(7, 8, 9)}};
  struct Case {
    float point;
    std::uint32_t start;
    std::uint32_t now;
    bool kept;
    glm::vec3 head;
  };
  const Case cases[] = {
      {3.7f, 10, 17, true, {1, 2, 3}},        // 7 ticks in
      {3.0f, 10, 18, false, {1, 2, 3}},       // 8 ticks: moved once more, then dropped
      {3.0f, 30, 18, true, {1, 2, 3}},        // a start in the future counts as 0
      {5e10f, 10, 11, true, {4, 5, 6}},       // saturates to the largest point number
      {std::nanf(""), 10, 11, true, {7, 8, 9}},  // not a number is point 0
      {4.0f, 10, 11, false, {7, 8, 9}},       // missing point: dropped at once, head unmoved
  };
  // The lookup form the many-laser caller uses answers the same; a ribbon gone from the list is
  // left alone.
  Scene looked_up = scene;
  push_joint(looked_up, j);
  const JointsById by_id = joints_by_id(looked_up.joints);
  for (const Case& c : cases) {
    EXPECT_EQ(keep_joint_following({7u, c.point, id, c.start}, points, scene, c.now), c.kept) << c.point;
    expect_vec(scene.joints[0].head, c.head);
    EXPECT_EQ(scene.joints[0].life, 2);
    EXPECT_EQ(keep_joint_following({7u, c.point, id, c.start}, points, by_id, c.now), c.kept) << c.point;
    expect_vec(looked_up.joints[0].head, c.head);
    EXPECT_EQ(looked_up.joints[1].life, 0) << "another ribbon never moves";
  }
  EXPECT_FALSE(keep_joint_following({7u, 3.0f, id, 0}, {}, scene, 0));
  EXPECT_TRUE(keep_joint_following({7u, 3.0f, 999u, 10}, points, by_id, 11)) << "a missing ribbon: kept, nothing moved";
  expect_vec(looked_up.joints[0].head, glm::vec3(7, 8, 9));

  // Ids in order or not, with a repeated id: each id finds its first ribbon.
  for (const std::vector<std::uint32_t>& ids : {std::vector<std::uint32_t>{2, 5, 5, 9}, std::vector<std::uint32_t>{9, 5, 2, 5}}) {
    std::vector<Joint> list(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) list[i].id = ids[i], list[i].width = static_cast<float>(i);
    const JointsById lookup = joints_by_id(list);
    // Rising, falling and repeated lookups alike.
    for (const std::uint32_t id : {2u, 5u, 9u, 9u, 5u, 2u, 5u, 9u}) {
      const Joint* found = lookup.find(id);
      ASSERT_NE(found, nullptr) << id;
      EXPECT_EQ(found, &*std::ranges::find(list, id, &Joint::id)) << id;
    }
    EXPECT_EQ(lookup.find(3), nullptr);
    EXPECT_EQ(lookup.find(10), nullptr);
  }
}

}  // namespace
}  // namespace orv::effects
