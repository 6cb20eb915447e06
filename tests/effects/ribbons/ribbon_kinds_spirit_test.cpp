// The orbiting and steered ribbon kinds: the seeded orbit, the buff orbit's life, the helix, the
// swirl's braking and the wisp's end.
#include "effects/draws.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

struct SpiritTicks {
  engine::World world;
  Buffs buffs;
  Scene scene;
  RibbonFrameOut out;
  std::uint32_t tick = 100;

  void run(int n = 1) {
    RibbonInputs in;
    in.world = &world;
    in.buffs = &buffs;
    for (int i = 0; i < n; ++i) step_ribbons(scene, ++tick, in, out);
  }
};

TEST(RibbonSpirits, SeededOrbitRunsForwardForOddSeedsAndBackwardOtherwise) {
  // (seed a, tick a) and (seed b, tick b) that meet on the same orbit point.
  struct Case {
    std::int32_t seed_a;
    std::uint32_t tick_a;
    std::int32_t seed_b;
    std::uint32_t tick_b;
  };
  const Case cases[] = {
      {3, 10, 1, 10 + 2 * 53731},   // odd: time runs forward
      {2, 10, 4, 10 + 2 * 53731},   // even: backward
      {-3, 10, -1, 10 + 2 * 53731}, // negative odd: backward too
  };
  for (const Case& c : cases) {
    const glm::vec3 a = seeded_orbit(c.seed_a, 150.0f, c.tick_a);
    expect_vec(a, seeded_orbit(c.seed_b, 150.0f, c.tick_b), 0.05f);
    EXPECT_NEAR(glm::length(a), 150.0f, 1e-3f) << c.seed_a;
  }
}

TEST(RibbonSpirits, BuffOrbitLivesWhileItsOwnerHoldsABuff) {
  SpiritTicks t;
  const engine::Entity owner = t.world.spawn(engine::Transform::from_xyz(0, 0, 0));
  Joint j;
  j.kind = JointKind::BuffOrbit;
  j.params = {100, 200, 300, 50, 20, 80, 3, 7, 2, 9, 12};  // actor 7, buffs 9 and 12
  j.target = owner;
  j.life = 5;
  j.width = 10.0f;
  j.max_points = 10;
  j.drawn = true;
  push_joint(t.scene, j);
  Joint empty = j;
  empty.params[8] = 0.0f;  // no buffs listed
  push_joint(t.scene, empty);
  Joint free = j;
  free.target.reset();  // no owner: lives out its life
  push_joint(t.scene, free);
  t.buffs.by_index[7] = {12};
  t.run();
  ASSERT_EQ(t.scene.joints.size(), 2u);
  EXPECT_EQ(t.scene.joints[0].life, 100);
  EXPECT_EQ(t.scene.joints[1].life, 4);
  // On the orbit around the centre, its height from the swing and offset.
  const glm::vec3 head = t.scene.joints[0].head;
  EXPECT_NEAR(glm::length(glm::vec2(head.x - 100, head.y - 200)), glm::length(glm::vec2(seeded_orbit(3, 50, t.tick))), 1e-2f);
  EXPECT_GE(head.z, 300.0f + 80.0f - 20.0f - 1e-3f);
  EXPECT_LE(head.z, 300.0f + 80.0f + 20.0f + 1e-3f);
  t.buffs.by_index[7] = {};
  t.run();
  EXPECT_EQ(t.scene.joints.size(), 1u);
}

TEST(RibbonSpirits, HelixWindsSeveralPointsATickAndAFullOneStopsShort) {
  Scene scene;
  Joint j;
  j.kind = JointKind::Helix;
  j.params = {0, 0, 0, 0, 0, 1, 10, 0.5f, 0, 4, 3, 0.5f};  // up the z axis, 3 points a tick
  j.max_points = 5;
  j.width = 10.0f;
  j.life = 20;
  push_joint(scene, j);
  j.sub = 1;
  push_joint(scene, j);
  j.sub = 0;
  j.params[10] = 0.0f;  // no sub-steps
  push_joint(scene, j);
  step_ribbons(scene, 1, {});
  const Joint& open = scene.joints[0];
  ASSERT_EQ(open.tail.size(), 3u);
  expect_vec(open.tail.front().position, {10.0f * std::cos(1.5f), -10.0f * std::sin(1.5f), 12.0f});
  expect_vec(open.tail.front().side, {5, 0, 0});  // the standard frame of the axis, not the motion
  expect_vec(open.tail.front().up, {0, -5, 0});
  EXPECT_FLOAT_EQ(open.params[6], 5.0f);
  step_ribbons(scene, 2, {});
  EXPECT_EQ(scene.joints[0].tail.size(), 5u);
  EXPECT_EQ(scene.joints[1].tail.size(), 4u);
  EXPECT_TRUE(scene.joints[2].tail.empty());
  EXPECT_FLOAT_EQ(scene.joints[2].params[6], 2.5f);
}

TEST(RibbonSpirits, SwirlBrakesInATightTurnNearItsTarget) {
  SpiritTicks t;
  const engine::Entity target = t.world.spawn(engine::Transform::from_xyz(-50, 0, 0));
  Joint j;
  j.kind = JointKind::Swirl;
  j.target = target;
  j.life = 20;  // past its launch
  j.direction = {1, 0, 0};
  j.speed = 25.0f;
  j.width = 10.0f;
  j.max_points = 5;
  push_joint(t.scene, j);
  t.run();
  const Joint& s = t.scene.joints[0];
  EXPECT_FLOAT_EQ(s.speed, 20.0f);  // 30, then braked
  EXPECT_NEAR(glm::length(s.head), 20.0f, 1e-3f);
  ASSERT_EQ(t.scene.ground_lights.size(), 1u);
  EXPECT_FLOAT_EQ(t.scene.ground_lights[0].range, 2.0f);
}

TEST(RibbonSpirits, WispSoundsAtTwentyNineAndBurstsAtItsEnd) {
  SpiritTicks t;
  Joint j;
  j.kind = JointKind::Wisp;
  j.params = {0, 0, 0, 5, 0};
  j.life = 31;
  j.width = 10.0f;
  j.max_points = 10;
  push_joint(t.scene, j);
  t.run();  // life 30
  EXPECT_TRUE(t.out.sounds.empty());
  EXPECT_EQ(t.scene.sprites.size(), 3u);  // a star and two flares
  t.run();  // life 29
  ASSERT_EQ(t.out.sounds.size(), 1u);
  EXPECT_EQ(t.out.sounds[0].path, "Sound/eMeteorite.wav");
  t.run(28);  // life 1
  EXPECT_TRUE(t.scene.blast_points.empty());
  t.run();  // life 0
  ASSERT_EQ(t.scene.blast_points.size(), 1u);
  expect_vec(t.scene.blast_points[0], t.scene.joints[0].head);
}

}  // namespace
}  // namespace orv::effects
