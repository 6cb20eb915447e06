// The homing fire trail: how many steps a tick takes, how far it turns, and what each step leaves.
#include "kind_rig.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using kind_rig::effect;
using kind_rig::KindRig;

Fx fire_trail_fx(float turn_limit, float steps, float height, std::int32_t life = 20) {
  return effect(KindPart::of(FxKind::FireBurstTrail).set_f32(4, turn_limit).set_f32(8, steps).set_f32(12, height), life,
                {1000.0f, 1000.0f, 100.0f}, {1.0f, 0.0f, 0.0f});
}

TEST(FireTrail, TakesOneStepFewerThanItsWholeStepCount) {
  struct Case {
    float steps;
    std::int32_t life;
    int taken;
    float limit_after;
  };
  for (const Case k : {Case{1.9f, 20, 0, 10.0f}, Case{2.0f, 20, 1, 10.4f}, Case{3.05f, 20, 2, 10.8f},
                       Case{3.0f, 9, 2, 11.0f}, Case{std::nanf(""), 20, 0, 10.0f}}) {
    KindRig rig;
    rig.fill_sprites();  // the sparks are dropped, the pieces are not
    Fx fx = fire_trail_fx(10.0f, k.steps, 160.0f, k.life + 1);
    const glm::vec3 start = fx.pos;
    rig.tick(fx);
    const auto pieces = rig.queued(FxKind::FadeOutModel);
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(k.taken)) << "steps " << k.steps;
    EXPECT_NEAR(fx.part.f32(4), k.limit_after, 1e-5f);
    if (!std::isnan(k.steps)) EXPECT_FLOAT_EQ(fx.part.f32(8), k.steps + 0.1f);
    EXPECT_FLOAT_EQ(fx.part.f32(12), 160.0f);
    if (k.taken == 0) {
      EXPECT_EQ(fx.pos, start);
      continue;
    }
    // Each step moves 26 along the new direction and leaves a piece there, facing it.
    EXPECT_LE(glm::length(fx.pos - start), 26.0f * k.taken + 1e-3f);
    EXPECT_EQ(pieces.back().pos, fx.pos);
    EXPECT_EQ(pieces.back().dir, fx.dir);
    EXPECT_EQ(pieces.back().life, k.life);
    EXPECT_NEAR(glm::length(fx.dir), 1.0f, 1e-5f);
  }
}

TEST(FireTrail, TurnsByAtMostItsLimitTowardsTheAim) {
  struct Case {
    float limit;
    float expected_deg;  // the angle turned, without the wobble
  };
  for (const Case k : {Case{10.0f, 10.0f}, Case{45.0f, 45.0f}, Case{180.0f, 90.0f}}) {
    KindRig rig;
    Fx fx = fire_trail_fx(k.limit, 2.0f, 0.0f);
    // The target stands square to the left of the head, at its height.
    fx.owner = rig.thing_at(fx.pos + glm::vec3(0.0f, 500.0f, 0.0f));
    kind_rig::draw_below_half(2, false);  // the tick's draw, then no wobble
    rig.tick(fx);
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(fx.dir, glm::vec3(1, 0, 0)), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, k.expected_deg, 1e-3f) << "limit " << k.limit;
    EXPECT_NEAR(fx.dir.z, 0.0f, 1e-6f);
    EXPECT_GT(fx.dir.y, 0.0f);
  }
}

TEST(FireTrail, AnAimOnTheHeadLeavesTheDirectionAlone) {
  KindRig rig;
  Fx fx = fire_trail_fx(10.0f, 2.0f, 0.0f);
  fx.owner = rig.thing_at(fx.pos);
  kind_rig::draw_below_half(2, false);
  rig.tick(fx);
  EXPECT_EQ(fx.dir, glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(fx.pos, glm::vec3(1026.0f, 1000.0f, 100.0f));
  EXPECT_EQ(fx.vz, 1.0f) << "it ended its step within 60 of the aim";
}

TEST(FireTrail, TheWobbleTiltsTheHeadTwentyDegrees) {
  KindRig rig;
  Fx fx = fire_trail_fx(10.0f, 2.0f, 0.0f);
  kind_rig::draw_below_half(2, true);
  rig.tick(fx);
  // No owner: it aims straight ahead, so only the wobble turns it, about a level axis.
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(fx.dir, glm::vec3(1, 0, 0)))), 20.0f, 1e-3f);
  EXPECT_NEAR(fx.dir.y, 0.0f, 1e-6f);
  EXPECT_EQ(fx.vz, 0.0f);
}

TEST(FireTrail, SparksFlyFromEveryStepAndTheGroundIsLit) {
  KindRig rig;
  rig.scene().current_tick = 4;
  Fx fx = fire_trail_fx(10.0f, 4.5f, 0.0f);
  rig.tick(fx);
  ASSERT_EQ(rig.scene().sprites.size(), 3u);
  for (const Sprite& s : rig.scene().sprites) {
    EXPECT_EQ(s.texture, "Effect/Fire02.OZJ");
    EXPECT_EQ(s.life, 12);
    EXPECT_GE(glm::length(s.velocity), 0.96f - 1e-4f);
    EXPECT_LE(glm::length(s.velocity), 1.17f + 1e-4f);
  }
  ASSERT_EQ(rig.scene().ground_lights.size(), 1u);
  EXPECT_EQ(rig.scene().ground_lights[0].tick, 4u);
  EXPECT_EQ(rig.scene().ground_lights[0].x, fx.pos.x);
  EXPECT_EQ(rig.scene().ground_lights[0].range, 1.5f);
}

}  // namespace
}  // namespace orv::effects
