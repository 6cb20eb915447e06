// Weapon motion-blur bands: how densely a swing is sampled, where the pairs lie, how the band ages
// and shrinks away, and the strip the batch draw makes of it.
#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/draw/draw_geometry.hpp"
#include "effects/items/weapon_blurs.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/models/posing.hpp"
#include "player_core/hero_control.hpp"

#include "effects/draws.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

// 34 bones; the right hand (33) travels 10 units along x per key over one action of ten keys and
// is turned a quarter about z, so its (0, y, 0) points lie off the bone's own axis.
bmd::SharedBmd swinging_model() {
  auto model = std::make_shared<bmd::BmdModel>();
  model->actions.push_back({10, false, 0});
  for (int b = 0; b < 34; ++b) {
    bmd::BmdBone bone;
    for (int k = 0; k < 10; ++k) {
      const glm::vec3 at = b == 33 ? glm::vec3(10.0f * static_cast<float>(k), 5.0f, 100.0f) : glm::vec3(0.0f);
      bone.keys.push_back({at, glm::angleAxis(glm::radians(b == 33 ? 90.0f : 0.0f), glm::vec3(0, 0, 1))});
    }
    model->bones.emplace_back(bone);
  }
  return model;
}

// A sword swing of the right hand: "Effect/blur01.OZJ", bone 33 from -20 to -120, ten a step.
constexpr std::uint64_t kSwordSwing = 40;

struct BlurRig {
  engine::World world;
  bmd::SharedBmd model = swinging_model();
  engine::Transform place;

  BlurRig() {
    world.insert_resource(Clock{0.0f, 1, 100});
    place = engine::Transform::from_xyz(5000, 6000, 0);
    place.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    place.scale = glm::vec3(0.8f);
  }

  engine::Entity hero(float frame, float speed = 25.0f) {
    player::Player p;
    p.worn[0] = player::WornSlot{5, 0, 0, 0, 0};  // a sword (0, 5)
    assets::Animated animated;
    animated.model = model;
    animated.action = kSwordSwing;
    animated.frame = frame;
    animated.speed = speed;
    return world.spawn(std::move(p), place, std::move(animated));
  }
  void pose(engine::Entity e, std::uint64_t action, float frame) {
    auto* m = world.get_mut<assets::Animated>(e);
    m->action = action;
    m->frame = frame;
  }
  void run(std::uint32_t ticks = 1) {
    world.resource_mut<Clock>().ticks_due = ticks;
    trail_weapon_blurs(world);
    world.flush();
  }
  std::vector<engine::Entity> bands() {
    std::vector<engine::Entity> out;
    for (auto [e, blur] : world.query<const Blur>()) out.push_back(e);
    return out;
  }
  const Blur& band() { return *world.get<Blur>(bands().at(0)); }
  // The world point of (0, y, 0) on bone 33 at frame f, worked out apart from the system.
  glm::vec3 point_at(float f, float y) {
    const auto bones = bmd::bone_matrices(*model, kSwordSwing, f);
    return glm::vec3(place.matrix() * bones[33] * glm::vec4(0.0f, y, 0.0f, 1.0f));
  }
};

TEST(WeaponBlur, StepCountFollowsTheAnimationProgressAndPointsPerStep) {
  struct Case {
    const char* what;
    std::uint64_t n;
    float f0, frame, speed;
    std::uint32_t ticks;
    std::size_t want;
  };
  const Case cases[] = {
      {"one a step, no tick", 1, 0.0f, 3.0f, 25.0f, 0, 0},
      {"one a step, ticks due", 1, 0.0f, 3.0f, 25.0f, 3, 1},
      {"30 clamped to 20", 10, 0.0f, 3.0f, 25.0f, 1, 20},
      {"half a tick of ten rounds away from zero", 10, 1.0f, 1.25f, 25.0f, 1, 3},
      {"a tick's worth", 10, 2.0f, 3.0f, 25.0f, 0, 10},
      {"started over: behind the last frame", 10, 6.0f, 0.5f, 25.0f, 1, 1},
      {"standing still still samples one", 10, 2.0f, 2.0f, 25.0f, 1, 1},
      {"no speed counts as 0.01 a tick", 10, 0.0f, 0.003f, 0.0f, 1, 3},
      {"not a number", 10, 0.0f, std::nanf(""), 25.0f, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(blur_step_count(c.n, c.f0, c.frame, c.speed, c.ticks), c.want) << c.what;
}

TEST(WeaponBlur, ASwingGetsOneBandSampledFromTheNextFrameAtTheBonePoints) {
  BlurRig rig;
  // Frame 1 of a swing at 25 frames a second: the trail rule reads the speed, so an early frame
  // of a fast swing trails too.
  const engine::Entity hero = rig.hero(1.0f);
  rig.run();
  ASSERT_EQ(rig.bands().size(), 1u);
  EXPECT_EQ(rig.band().source, hero);
  EXPECT_EQ(rig.band().texture, "Effect/blur01.OZJ");
  EXPECT_FLOAT_EQ(rig.band().last_frame, 0.0f) << "one tick back, not below 0";
  EXPECT_TRUE(rig.band().points.empty()) << "first sampled in the next frame";

  // Half a tick later with ten points a step: 5 pairs, spread from frame 1 to 1.5, newest first;
  // the frame's tick takes the oldest away.
  rig.pose(hero, kSwordSwing, 1.0f);
  rig.run(0);
  ASSERT_EQ(rig.bands().size(), 1u) << "the same character keeps its band";
  EXPECT_EQ(rig.band().points.size(), 10u) << "from its start frame 0 to 1: ten pairs, no tick";
  rig.pose(hero, kSwordSwing, 1.5f);
  rig.run(1);
  const Blur& b = rig.band();
  ASSERT_EQ(b.points.size(), 14u);
  expect_vec(b.points[0].a, rig.point_at(1.5f, -20.0f));
  expect_vec(b.points[0].b, rig.point_at(1.5f, -120.0f));
  expect_vec(b.points[4].a, rig.point_at(1.1f, -20.0f));
  expect_vec(b.points[5].a, rig.point_at(1.0f, -20.0f));
  EXPECT_FLOAT_EQ(b.last_frame, 1.5f);

  // A new action starts one tick's worth of frames back from its own frame (4 - 1 = 3), not from
  // the old action's 1.5: ten pairs, the oldest at frame 3.1.
  rig.pose(hero, 39, 4.0f);
  rig.run(0);
  EXPECT_EQ(rig.band().points.size(), 24u);
  expect_vec(rig.band().points[9].a, rig.point_at(3.1f, -20.0f));
  EXPECT_EQ(rig.band().action, 39u);
}

TEST(WeaponBlur, TheBandStaysAtThirtyPairsAndLosesOneATickWhileFed) {
  BlurRig rig;
  Blur blur;
  blur.action = kSwordSwing;
  const WeaponTrail trail{"Effect/motion_blur_r.OZJ", 33, 33, 0.0f, -20.0f, 10, {1.0f, 0.5f, 0.25f}};
  std::vector<glm::mat4> scratch;
  feed_blur(blur, trail, {rig.model.get(), kSwordSwing, 3.0f, 25.0f}, rig.place, 1, scratch);
  EXPECT_EQ(blur.points.size(), 19u) << "20 sampled, one tick's pair gone";
  feed_blur(blur, trail, {rig.model.get(), kSwordSwing, 6.0f, 25.0f}, rig.place, 2, scratch);
  EXPECT_EQ(blur.points.size(), 28u) << "cut to 30, then two ticks";
  EXPECT_EQ(blur.texture, "Effect/motion_blur_r.OZJ");
  EXPECT_EQ(blur.colour, glm::vec3(1.0f, 0.5f, 0.25f));

  // A model without the trail's bones samples nothing but keeps the bookkeeping.
  const WeaponTrail far{"Effect/blur01.OZJ", 33, 40, 0.0f, -20.0f, 10, glm::vec3(1.0f)};
  feed_blur(blur, far, {rig.model.get(), 41, 2.0f, 25.0f}, rig.place, 1, scratch);
  EXPECT_EQ(blur.points.size(), 27u);
  EXPECT_EQ(blur.action, 41u);
  EXPECT_FLOAT_EQ(blur.last_frame, 2.0f);
}

TEST(WeaponBlur, ABandWhoseCharacterStoppedShrinksTwoATickAndGoes) {
  BlurRig rig;
  const engine::Entity hero = rig.hero(1.0f);
  Blur blur;
  blur.source = hero;
  blur.texture = "Effect/blur01.OZJ";
  blur.points.assign(30, BlurPair{});
  const engine::Entity band = rig.world.spawn(std::move(blur));
  rig.pose(hero, 50, 1.0f);  // an action without trails
  rig.run(0);
  EXPECT_EQ(rig.world.get<Blur>(band)->points.size(), 30u) << "no tick, nothing goes";
  for (int t = 0; t < 14; ++t) rig.run(1);
  ASSERT_TRUE(rig.world.alive(band));
  EXPECT_EQ(rig.world.get<Blur>(band)->points.size(), 2u);
  rig.run(1);
  EXPECT_FALSE(rig.world.alive(band)) << "gone after 15 ticks";

  // A band whose character was despawned goes the same way.
  Blur orphan;
  orphan.source = rig.world.spawn_empty();
  orphan.points.assign(3, BlurPair{});
  rig.world.despawn(orphan.source);
  const engine::Entity lost = rig.world.spawn(std::move(orphan));
  rig.run(1);
  EXPECT_FALSE(rig.world.alive(lost));
}

TEST(WeaponBlur, AnActorDrawnAsAPlayerTrailsByItsLook) {
  BlurRig rig;
  actors::Actor actor;
  actor.kind = actors::ActorKind::Player;
  actor.look[0] = {5, 0, 0, 0, 0};
  assets::Animated animated;
  animated.model = rig.model;
  animated.action = kSwordSwing;
  animated.speed = 25.0f;
  const engine::Entity e = rig.world.spawn(std::move(actor), rig.place, std::move(animated));
  const engine::Entity idle = rig.hero(1.0f, 2.0f);  // too slow a swing to trail
  rig.run();
  ASSERT_EQ(rig.bands().size(), 1u);
  EXPECT_EQ(rig.band().source, e);
  EXPECT_NE(rig.band().source, idle);
}

TEST(WeaponBlur, TheBatchDrawMakesAFadingStripOfTheBand) {
  ::setenv("ORV_DATA", "/nonexistent-orv-blur-test", 1);
  engine::World world;
  world.insert_resource(engine::Assets<engine::Mesh>{});
  world.insert_resource(engine::Assets<engine::StandardMaterial>{});
  world.insert_resource(engine::Assets<engine::Image>{});
  world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
  world.insert_resource(assets::Cache{});
  world.insert_resource(Clock{0.0f, 1, 7});
  world.insert_resource(Scene{});
  world.spawn(player::Player{}, engine::Transform::from_xyz(1000, 2000, 0));
  Blur blur;
  blur.texture = "Effect/blur01.OZJ";
  blur.colour = {0.6f, 1.5f, 0.3f};
  for (int i = 0; i < 30; ++i) {
    const float x = 1000.0f + 10.0f * static_cast<float>(i);
    blur.points.push_back({{x, 2000.0f, 100.0f}, {x, 2000.0f, 0.0f}});
  }
  world.spawn(std::move(blur));
  Blur single;  // one pair draws nothing
  single.texture = "Effect/motion_blur_r.OZJ";
  single.points.push_back({});
  world.spawn(std::move(single));
  draw_effect_batches(world);
  world.flush();

  const auto& batches = world.resource<Scene>().batches;
  ASSERT_EQ(batches.size(), 1u);
  const engine::Entity e = batches.at("Effect/blur01.OZJ#0");
  const engine::Mesh& m = *world.resource<engine::Assets<engine::Mesh>>().get(world.get<engine::Mesh3d>(e)->mesh);
  ASSERT_EQ(m.positions.size(), 29u * 4u);
  EXPECT_EQ(m.indices.size(), 29u * 6u);
  // The first quad: a0, b0, b1, a1, relative to the hero.
  expect_vec(m.positions[0], {0, 0, 100});
  expect_vec(m.positions[1], {0, 0, 0});
  expect_vec(m.positions[2], {10, 0, 0});
  expect_vec(m.positions[3], {10, 0, 100});
  EXPECT_EQ(m.uv0[0], glm::vec2(0.0f, 1.0f));
  EXPECT_EQ(m.uv0[2], glm::vec2(1.0f / 30.0f, 0.0f));
  // The newest pair in full colour (clamped), the oldest at 1/30 of it.
  EXPECT_EQ(m.colors[0], glm::vec4(0.6f, 1.0f, 0.3f, 1.0f));
  const glm::vec4 oldest = m.colors[29 * 4 - 1];
  EXPECT_NEAR(oldest.r, 0.6f / 30.0f, 1e-6f);
  EXPECT_NEAR(oldest.g, 1.5f / 30.0f, 1e-6f);
  EXPECT_EQ(oldest.a, 1.0f);
  ::unsetenv("ORV_DATA");
}

}  // namespace
}  // namespace orv::effects
