// Cracks, snowballs, the falling staff, the piercing shot and the bouncing fire rock.
#include "effects/kinds/kind_turns.hpp"
#include "effects/kinds/quake_crack.hpp"
#include "kind_rig.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace orv::effects {
namespace {

using kind_rig::effect;
using kind_rig::KindRig;

// The expected values follow two formulas. Above the mark (fifth argument) opacity climbs from the
// starting life (fourth argument), so at life 30 it is (40 - 30) / 10 = 1. Below it, opacity is
// life / 10 / D, so 20 / 10 / 10 = 0.2. The mark itself still counts as fading in, and the jump to
// 2.9 one tick later shows that the result is not clamped to 1.
TEST(QuakeCrack, FadesInWhileAboveItsMarkThenOutToNothing) {
  struct Case {
    KindPart part;
    std::int32_t life;
    float opacity;
  };
  const Case cases[] = {
      {quake_crack_part(0, 0, 10.0f, 0, 0, 13), 20, 0.2f},   // no fade-in mark: fading out from the start
      {quake_crack_part(0, 0, 10.0f, 0, 0, 13), 0, 0.0f},
      {quake_crack_part(1, 0, 1.0f, 40, 30, 15), 35, 0.5f},  // (40 - 35) / 10
      {quake_crack_part(1, 0, 1.0f, 40, 30, 15), 30, 1.0f},
      {quake_crack_part(1, 0, 1.0f, 40, 30, 15), 29, 2.9f},  // past the mark: life / 10 / D
      {quake_crack_part(0, 1, 3.0f, 0, 0, 10), 15, 0.5f},
  };
  for (const Case& k : cases) EXPECT_NEAR(quake_crack_opacity(k.part, k.life), k.opacity, 1e-5f) << "life " << k.life;
}

TEST(QuakeCrack, ShakesTheScreenOnlyOnEveryThirdTickFromSixteen) {
  struct Case {
    std::int32_t life;  // after the tick's decrement
    bool shakes;
  };
  // 21 and 18 are multiples of three and not below sixteen. 15 is also a multiple of three but
  // lies under the limit, so it guards the lower bound, while 17 and 16 guard the step.
  for (const Case k : {Case{21, true}, Case{18, true}, Case{17, false}, Case{16, false}, Case{15, false}}) {
    for (const std::uint8_t shakes : {0, 1}) {
      KindRig rig;
      // 9 lies far outside the -0.4 to 0.4 range of a shake, so a changed angle proves that the
      // tick wrote to it.
      rig.quake.angle = 9.0f;
      // The tick lowers life before it tests it, hence the extra one.
      Fx fx = effect(quake_crack_part(0, shakes, 3.0f, 0, 0, 10), k.life + 1);
      rig.tick(fx);
      const bool shook = rig.quake.angle != 9.0f;
      EXPECT_EQ(shook, k.shakes && shakes != 0) << "life " << k.life;
      if (shook) {
        EXPECT_GE(rig.quake.angle, -0.4f);
        EXPECT_LE(rig.quake.angle, 0.4f);
      }
    }
  }
}

// Three ticks take life from 17 to 14 and leave one ground light each. The model in fx.second has
// to end on the crack's own position, otherwise it would stay behind when the crack sinks.
TEST(QuakeCrack, SinksLightsAndCarriesItsModel) {
  KindRig rig;
  rig.scene().current_tick = 3;
  Fx fx = effect(quake_crack_part(1, 0, 1.0f, 40, 30, 15), 17, {200.0f, 300.0f, 10.0f});
  fx.second = rig.thing_at({});
  rig.tick(fx);  // life 16: not sinking yet
  EXPECT_EQ(fx.pos.z, 10.0f);
  rig.tick(fx);  // life 15
  rig.tick(fx);  // life 14: sinking
  EXPECT_EQ(fx.pos.z, 9.5f);
  EXPECT_EQ(rig.world.get<engine::Transform>(*fx.second)->translation, fx.pos);
  const auto& lights = rig.scene().ground_lights;
  ASSERT_EQ(lights.size(), 3u);
  EXPECT_EQ(lights[0].colour.g, 0.0f);
  EXPECT_GE(lights[0].colour.r, 0.7f);
  EXPECT_EQ(lights[0].range, 1.0f);

  KindRig plain;
  Fx quiet = effect(quake_crack_part(0, 0, 1.0f, 0, 0, 0), 10);
  plain.tick(quiet);
  EXPECT_TRUE(plain.scene().ground_lights.empty());
  EXPECT_EQ(shared_rng_state(), kind_rig::state_after_draws(1)) << "a crack without stones draws nothing";
}

// Nearness to the owner ignores height: the ball is 60 away on x and on y but about 900 above. The
// move comes before the test, so the pieces start at 900 - 5 = 895.
TEST(Snowball, ShattersNearItsOwnerEvenHighInTheAir) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  Fx fx = effect(KindPart::of(FxKind::FallingSnowball), 30, {1000.0f, 1000.0f, 900.0f});
  fx.owner = rig.thing_at({1060.0f, 1060.0f, 0.0f});
  Fall fall{{0.0f, 0.0f, -5.0f}};
  EXPECT_TRUE(rig.tick(fx, &fall).end);
  const auto pieces = rig.queued(FxKind::SmokingDebris);
  ASSERT_EQ(pieces.size(), 2u);
  for (const Fx& p : pieces) {
    EXPECT_EQ(p.pos, glm::vec3(1000.0f, 1000.0f, 895.0f));
    EXPECT_GE(p.life, 20);
    EXPECT_LE(p.life, 30);
    EXPECT_GE(p.vz, 8.0f);
    EXPECT_LE(p.vz, 16.0f);
    // Debris keeps its upward speed in vz, so vel holds just the level part and its length can be
    // checked by itself.
    EXPECT_EQ(p.vel.z, 0.0f);
    EXPECT_GE(glm::length(p.vel), 6.4f - 1e-4f);
    EXPECT_LE(glm::length(p.vel), 20.0f + 1e-4f);
  }
  EXPECT_EQ(rig.sprites_named("Effect/smoke01.OZJ"), 2u);
  const auto sounds = rig.sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].path, "Sound/eBreak.wav");
}

// The owner stands far off, so just the ground can end this fall. Each tick moves first and then
// adds -2.5 to the speed: 20 - 5 = 15, then 15 - 7.5 = 7.5, then 7.5 - 10 = -2.5.
TEST(Snowball, FallsUnderGravityUntilTheGround) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  Fx fx = effect(KindPart::of(FxKind::FallingSnowball), 30, {1000.0f, 1000.0f, 20.0f});
  fx.owner = rig.thing_at({5000.0f, 5000.0f, 0.0f});
  fx.second = rig.thing_at({});
  Fall fall{{1.0f, 0.0f, -5.0f}};
  EXPECT_FALSE(rig.tick(fx, &fall).end);
  EXPECT_EQ(fx.pos, glm::vec3(1001.0f, 1000.0f, 15.0f));
  EXPECT_EQ(fall.v.z, -7.5f);
  EXPECT_EQ(rig.world.get<engine::Transform>(*fx.second)->translation, fx.pos);
  EXPECT_FALSE(rig.tick(fx, &fall).end);  // 7.5
  EXPECT_TRUE(rig.tick(fx, &fall).end);   // -2.5: below the ground
  EXPECT_EQ(rig.queued(FxKind::SmokingDebris).size(), 2u);
}

// With the ground at 100, the first step reaches 110 and the second passes below it. Two lights
// for two ticks mean that the ending tick still lights the ground.
TEST(FallingStaff, EndsWhereTheGroundRisesAboveIt) {
  KindRig rig;
  rig.flat_map(1, 100.0f);
  Fx fx = effect(KindPart::of(FxKind::FallingStaff), 30, {1000.0f, 1000.0f, 130.0f});
  Fall fall{{0.0f, 0.0f, -20.0f}};
  EXPECT_FALSE(rig.tick(fx, &fall).end);
  EXPECT_TRUE(rig.tick(fx, &fall).end);
  EXPECT_EQ(rig.scene().ground_lights.size(), 2u);
}

TEST(PiercingShot, FliesSeventyATickSpinningAboutItsFlight) {
  KindRig rig;
  Fx fx = effect(KindPart::of(FxKind::PiercingShot), 10, {0.0f, 0.0f, 100.0f}, {1.0f, 0.0f, 0.0f});
  fx.second = rig.thing_at({});
  rig.tick(fx);
  rig.tick(fx);
  EXPECT_EQ(fx.pos, glm::vec3(140.0f, 0.0f, 100.0f));
  const auto* t = rig.world.get<engine::Transform>(*fx.second);
  EXPECT_EQ(t->translation, fx.pos);
  // Two ticks add up to half a turn about the model's own y axis. The spin is multiplied on the
  // right, so it happens before the model is turned to face dir and leaves its heading alone.
  const glm::quat expected = facing(fx.dir) * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
  // A quaternion and its negative are the same rotation, so the dot product is compared by its
  // absolute value.
  EXPECT_NEAR(std::fabs(glm::dot(t->rotation, expected)), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(t->rotation * glm::vec3(0, -1, 0) - fx.dir), 0.0f, 1e-5f) << "the model points along dir";
  EXPECT_EQ(rig.sprites_named("Effect/Fire01.OZJ"), 4u);
  EXPECT_EQ(rig.sprites_named("Effect/Shiny02.OZJ"), 2u);
}

// A landing puts the rock back on the ground, halves its level speed and sends it up again, here
// from (4, 2) to (2, 1) with 10 upward. Life runs from 6 to 1 over the five ticks, each leaving
// one light and one flame sprite.
TEST(BouncingFireRock, GrowsAtEachBounceAndBurstsAtTheEndOfItsLife) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  Fx fx = effect(KindPart::of(FxKind::BouncingFireRock), 6, {1000.0f, 1000.0f, 5.0f});
  fx.second = rig.thing_at({});
  Fall fall{{4.0f, 2.0f, -10.0f}};
  EXPECT_FALSE(rig.tick(fx, &fall).end);  // lands: -7 below the ground
  EXPECT_EQ(fx.pos.z, 0.0f);
  EXPECT_EQ(fall.v, glm::vec3(2.0f, 1.0f, 10.0f));
  EXPECT_FALSE(rig.tick(fx, &fall).end);  // up 10
  EXPECT_FALSE(rig.tick(fx, &fall).end);  // up 8
  EXPECT_EQ(fx.pos.z, 18.0f);
  // From height 18 this speed forces a second landing at once, before life runs out.
  fall.v.z = -30.0f;
  EXPECT_FALSE(rig.tick(fx, &fall).end);  // lands again
  const auto* t = rig.world.get<engine::Transform>(*fx.second);
  // Each landing scales the model by 1.1, so two give 1.1 * 1.1 = 1.21.
  EXPECT_NEAR(t->scale.x, 1.21f, 1e-5f);
  EXPECT_TRUE(rig.tick(fx, &fall).end) << "life 1: bursts wherever it is";
  EXPECT_EQ(rig.scene().ground_lights.size(), 5u);
  EXPECT_EQ(rig.sprites_named("Effect/Fire01.OZJ"), 5u);
}

}  // namespace
}  // namespace orv::effects
