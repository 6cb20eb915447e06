// The lightning ribbon kinds: bolts laid once, rings that grow and spit bolts, flickers rebuilt
// every tick and bursts that wait, then grow.
#include "effects/draws.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects_core/shared_rng.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

Joint bolt(glm::vec3 head, glm::vec3 target, std::uint64_t max_points, bool impact) {
  Joint j;
  j.kind = JointKind::Bolt;
  j.params = {target.x, target.y, target.z, 0.0f, 180.0f, impact ? 1.0f : 0.0f, 1.0f, 0.5f, 0.25f};
  j.texture = "Effect/JointThunder01.OZJ";
  j.max_points = max_points;
  j.width = 10.0f;
  j.life = 10;
  j.head = head;
  j.direction = {0, 0, 1};
  j.speed = 50.0f;
  j.drawn = true;
  return j;
}

TEST(RibbonLightning, BoltIsLaidOnceTowardItsTarget) {
  shared_rng_reset();
  Scene scene;
  push_joint(scene, bolt({0, 0, 0}, {500, 0, 0}, 50, true));       // reaches: 9 steps then 1.5 steps short
  push_joint(scene, bolt({0, 0, 0}, {60, 0, 0}, 50, true));        // within 1.5 steps already
  push_joint(scene, bolt({0, 0, 0}, {5000, 0, 0}, 4, true));       // runs out of steps
  push_joint(scene, bolt({7, 8, 9}, {5000, 0, 0}, 0, true));       // no body
  step_ribbons(scene, 1, {});
  const Joint& far = scene.joints[0];
  ASSERT_EQ(far.tail.size(), 10u);
  expect_vec(far.tail.back().position, {0, 0, 0});
  expect_vec(far.tail.front().position, {450, 0, 0});  // the newest point where it struck
  expect_vec(far.tail[0].side, {0, -5, 0});
  EXPECT_EQ(scene.joints[1].tail.size(), 1u);
  EXPECT_EQ(scene.joints[2].tail.size(), 5u);           // max points + 1, no impact
  ASSERT_EQ(scene.joints[3].tail.size(), 1u);
  expect_vec(scene.joints[3].tail[0].position, {7, 8, 9});
  // One ground light per step with the impact flag: 9 + 0 + 4.
  EXPECT_EQ(scene.ground_lights.size(), 13u);
  EXPECT_NEAR(scene.ground_lights[0].colour.g / scene.ground_lights[0].colour.r, 0.5f, 1e-5f);
  // Flashes where the two reaching bolts struck, none for the short one.
  std::vector<glm::vec3> flashes;
  for (const Sprite& s : scene.sprites) {
    if (s.texture == "Effect/Thunder01.OZJ") flashes.push_back(s.pos);
  }
  ASSERT_EQ(flashes.size(), 2u);
  expect_vec(flashes[0], {450, 0, 0});
  expect_vec(flashes[1], {0, 0, 0});

  // Built once: a moved target changes nothing.
  const TailPoints before = scene.joints[0].tail;
  scene.joints[0].params[1] = 900.0f;
  step_ribbons(scene, 2, {});
  ASSERT_EQ(scene.joints[0].tail.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) expect_vec(scene.joints[0].tail[i].position, before[i].position);
}

TEST(RibbonLightning, RingGrowsEightPointsATickAndSpitsTwoBoltsAPoint) {
  struct Case {
    std::uint64_t max_points;
    std::vector<std::size_t> sizes;  // after each tick
  };
  for (const Case& c : {Case{8, {8, 8}}, Case{20, {8, 16, 20, 20}}}) {
    Scene scene;
    Joint j;
    j.kind = JointKind::Ring;
    j.params = {100, 100, 0, 0, 50, 45};  // centre, angle, radius, step
    j.max_points = c.max_points;
    j.width = 20.0f;
    j.life = 40;
    j.drawn = true;
    push_joint(scene, j);
    for (std::size_t k = 0; k < c.sizes.size(); ++k) {
      step_ribbons(scene, static_cast<std::uint32_t>(k + 1), {});
      EXPECT_EQ(scene.joints[0].tail.size(), c.sizes[k]) << c.max_points << " tick " << k;
    }
    // The first point at angle 0 lies below the centre, flat and radial.
    const TailPoint& first = scene.joints[0].tail.back();
    expect_vec(first.position, {100, 50, 0});
    expect_vec(first.side, {0, -10, 0});
    expect_vec(first.up, {0, 0, 0});
    // The first point spawned no bolts, every later one two.
    std::size_t bolts = 0;
    for (const Joint& b : scene.joints) bolts += b.kind == JointKind::Bolt ? 1 : 0;
    EXPECT_EQ(bolts, 2 * (c.max_points - 1)) << c.max_points;
    EXPECT_FLOAT_EQ(scene.joints[0].colour.r, static_cast<float>(40 - c.sizes.size()) / 30.0f);
  }
}

TEST(RibbonLightning, FlickersAreRebuiltEveryTickAndEndAtTheirEnd) {
  Scene scene;
  Joint flicker;
  flicker.kind = JointKind::Flicker;
  flicker.params = {0, 0, 0, 0, 0, -16, 10, 10, 0, 10, 10, 0};
  flicker.max_points = 5;
  flicker.width = 20.0f;
  flicker.life = 5;
  flicker.head = {0, 0, 800};
  push_joint(scene, flicker);
  flicker.max_points = 12;
  push_joint(scene, flicker);
  Joint seek;
  seek.kind = JointKind::SeekFlicker;
  seek.params = {300, 0, 0, 60, 30};
  seek.head_mode = 0;
  seek.head_size = 1.0f;
  seek.head_colour = glm::vec3(1.0f);
  seek.life = 5;
  seek.direction = {1, 0, 0};
  seek.speed = 20.0f;
  push_joint(scene, seek);
  step_ribbons(scene, 1, {});
  ASSERT_EQ(scene.joints[0].tail.size(), 5u);  // four approach points and the end
  expect_vec(scene.joints[0].tail.front().position, {0, 0, 0});
  ASSERT_EQ(scene.joints[1].tail.size(), 12u);
  const glm::vec3 first_shape = scene.joints[1].tail[5].position;
  EXPECT_TRUE(scene.joints[2].tail.empty());     // no body
  EXPECT_EQ(scene.sprites.size(), 1u);            // but its head
  step_ribbons(scene, 2, {});
  EXPECT_NE(scene.joints[1].tail[5].position, first_shape);
  expect_vec(scene.joints[1].tail.front().position, {0, 0, 0});
}

TEST(RibbonLightning, BurstWaitsThenGrowsFasterEveryTick) {
  Scene scene;
  Joint j;
  j.kind = JointKind::Burst;
  j.params = {2, 1, 0, 30, 0, 10};  // count 2, delay 1, no spiral
  j.max_points = 30;
  j.life = 40;
  j.direction = {0, 0, 1};
  j.speed = 10.0f;
  push_joint(scene, j);
  j.params = {1, 0, 0, 30, 0, 10};  // count 1: grows from the next tick
  push_joint(scene, j);
  std::vector<std::size_t> sizes;
  for (std::uint32_t k = 1; k <= 4; ++k) {
    step_ribbons(scene, k, {});
    sizes.push_back(scene.joints[0].tail.size());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 1, 4, 9}));
  // Without the spiral its points lie on the head's path and the spiral fields stay.
  for (const TailPoint& p : scene.joints[0].tail) {
    EXPECT_FLOAT_EQ(p.position.x, 0.0f);
    EXPECT_FLOAT_EQ(p.position.y, 0.0f);
  }
  EXPECT_FLOAT_EQ(scene.joints[0].params[3], 30.0f);
  EXPECT_EQ(scene.joints[1].tail.size(), 2u + 4u + 6u);
}

}  // namespace
}  // namespace orv::effects
