// The simple ribbon kinds through the ribbon update: where their heads go, the points they leave,
// and the lights and sounds some of them make.
#include "audio_core/sfx.hpp"
#include "effects/draws.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

Joint ribbon(JointKind kind, std::int32_t life, glm::vec3 head, glm::vec3 direction, float speed) {
  Joint j;
  j.kind = kind;
  j.texture = "Effect/Joint.OZJ";
  j.max_points = 50;
  j.width = 10.0f;
  j.life = life;
  j.head = head;
  j.direction = direction;
  j.speed = speed;
  j.drawn = true;
  return j;
}

// Runs ticks over one ribbon with the world's entities and returns what they made.
struct Ticks {
  engine::World world;
  Scene scene;
  RibbonFrameOut out;
  std::vector<float> heights;
  std::uint32_t tick = 0;

  Joint& joint() { return scene.joints.front(); }
  void run(int n = 1) {
    RibbonInputs in;
    in.world = &world;
    in.heights = heights;
    for (int i = 0; i < n; ++i) step_ribbons(scene, ++tick, in, out);
  }
};

TEST(RibbonSimpleKinds, LineStandsSlidesAndStandsAgainWhileThinning) {
  Ticks t;
  Joint j = ribbon(JointKind::Line, 25, {0, 0, 0}, {1, 0, 0}, 0.0f);
  j.params = {0, 0, 0, 100, 0, 0};
  push_joint(t.scene, j);
  std::vector<float> xs;
  for (int i = 0; i < 25; ++i) {
    t.run();
    xs.push_back(t.joint().head.x);
  }
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(xs[i], 0.0f) << i;     // lives 24..20
  EXPECT_FLOAT_EQ(xs[9], 50.0f);                                      // life 15: half way
  for (int i = 14; i < 25; ++i) EXPECT_FLOAT_EQ(xs[i], 100.0f) << i;  // life 10 and below
  EXPECT_FLOAT_EQ(t.joint().width, 0.0f);
}

TEST(RibbonSimpleKinds, HomingLosesItsTargetAndFliesOnFaster) {
  Ticks t;
  const engine::Entity target = t.world.spawn(engine::Transform::from_xyz(0, 1000, -120));
  Joint j = ribbon(JointKind::Homing, 30, {0, 0, 0}, {1, 0, 0}, 0.0f);
  j.params = {4.0f, 1.0f, 0.5f, 0.0f};
  j.target = target;
  push_joint(t.scene, j);
  t.run();
  // Turned 10 degrees toward the target, 4 along it; dark while more than 12 ticks are left.
  const float ten = glm::radians(10.0f);
  expect_vec(t.joint().direction, {std::cos(ten), std::sin(ten), 0.0f});
  EXPECT_LT(t.joint().colour.r, 0.0f);
  t.world.despawn(target);
  const glm::vec3 heading = t.joint().direction;
  t.run(3);
  expect_vec(t.joint().direction, heading);
  EXPECT_FLOAT_EQ(t.joint().speed, 16.0f);
  t.run(16);  // life 10
  EXPECT_FLOAT_EQ(t.joint().colour.r, 0.2f);
  EXPECT_EQ(t.joint().tail.size(), 20u);
}

TEST(RibbonSimpleKinds, DiveRisesThenStrikesItsTargetWithLightAndSound) {
  Ticks t;
  Joint riser = ribbon(JointKind::Dive, 150, {0, 0, 0}, {0, 0, 1}, 0.0f);
  push_joint(t.scene, riser);
  Joint striker = ribbon(JointKind::Dive, 100, {0, 0, 0}, {1, 0, 0}, 0.0f);
  striker.params = {200, 0, 0, 0};  // fixed target, no jitter
  push_joint(t.scene, striker);
  // Speeds 5, 10, ... 30 bring the head to 165, within 35 of the target, in the eighth tick.
  t.run(7);
  EXPECT_TRUE(t.out.sounds.empty());
  t.run();
  expect_vec(t.scene.joints[0].head, {0, 0, 40});  // rising all along
  EXPECT_EQ(t.scene.joints[1].life, 0);
  ASSERT_EQ(t.out.sounds.size(), 1u);
  EXPECT_EQ(t.out.sounds[0].path, "Sound/pEnergy.wav");
  expect_vec(t.out.sounds[0].at, {200, 0, 0});
  ASSERT_EQ(t.scene.ground_lights.size(), 1u);
  expect_vec(t.scene.ground_lights[0].colour, {0.5f, 1.0f, 0.8f});
  t.run();  // drawn once more at life 0, gone after the next tick although still near
  EXPECT_EQ(t.out.sounds.size(), 1u);
  ASSERT_EQ(t.scene.joints.size(), 1u);
  EXPECT_EQ(t.scene.joints[0].id, 1u);
}

TEST(RibbonSimpleKinds, FireflyBacksOffCrawlerHugsTheGroundColumnWaits) {
  Ticks t;
  t.heights.assign(256 * 256, 40.0f);
  Joint fly = ribbon(JointKind::Firefly, 30, {0, 0, 0}, {1, 0, 0}, 0.0f);
  push_joint(t.scene, fly);
  Joint crawl = ribbon(JointKind::Crawler, 30, {0, 0, 0}, {1, 0, 0}, 10.0f);
  crawl.max_points = 5;
  crawl.params[0] = 1.0f;
  push_joint(t.scene, crawl);
  Joint early = ribbon(JointKind::Column, 10, {0, 0, 0}, {0, 0, 1}, 1.0f);
  early.params[0] = 20.0f;  // start above its life: moves at once
  push_joint(t.scene, early);
  Joint late = early;
  late.params[0] = 5.0f;
  push_joint(t.scene, late);
  t.run();
  EXPECT_FLOAT_EQ(t.scene.joints[0].head.x, -19.0f);
  EXPECT_EQ(t.scene.sprites.size(), 2u);  // its flare and star
  expect_vec(t.scene.joints[1].head, {10, 0, 43});
  EXPECT_FLOAT_EQ(t.scene.joints[1].speed, 11.0f);
  EXPECT_FLOAT_EQ(t.scene.joints[2].head.z, 1.0f);
  EXPECT_EQ(t.scene.joints[2].tail.size(), 1u);
  EXPECT_FLOAT_EQ(t.scene.joints[3].head.z, 0.0f);
  EXPECT_TRUE(t.scene.joints[3].tail.empty());
  t.run(6);
  EXPECT_EQ(t.scene.joints[1].tail.size(), 4u);  // stops one short of max points
  EXPECT_GT(t.scene.joints[1].head.x, 100.0f);   // but keeps crawling
}

TEST(RibbonSimpleKinds, BeamLaysItsBodyOnceThenSlidesAndSlows) {
  Ticks t;
  Joint j = ribbon(JointKind::Beam, 30, {0, 0, 0}, {0, 1, 0}, 5.0f);
  j.max_points = 4;
  j.params[0] = 25.0f;
  push_joint(t.scene, j);
  t.run();
  ASSERT_EQ(t.joint().tail.size(), 4u);
  EXPECT_FLOAT_EQ(t.joint().tail[3].position.y, 75.0f);
  t.run();
  EXPECT_FLOAT_EQ(t.joint().tail[0].position.y, 5.0f);
  EXPECT_FLOAT_EQ(t.joint().speed, 3.0f);
}

}  // namespace
}  // namespace orv::effects
