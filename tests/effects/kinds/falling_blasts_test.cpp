// The falling blast balls: where they burst, what a burst leaves, the frost ball's fade-in and its
// shared burst sound, and the frost mist.
#include "effects/kinds/kind_steps.hpp"
#include "kind_rig.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using kind_rig::effect;
using kind_rig::KindRig;

// Ticks falling-ball effects against flat ground and reads what they leave behind. Each test
// builds an Fx, lays the ground with flat_map if height matters, calls KindRig::tick, then looks
// at the pass's end flag, the scene's blast points, sprites and lights, the sounds and the queued
// follow-up effects. Cases get a rig of their own so that nothing carries over, except where two
// bursts must share one. The helper here takes an absolute height, so callers add the ground
// themselves.
Fx poison_ball_fx(float z, std::uint8_t sub = 0) {
  return effect(KindPart::of(FxKind::PoisonBlast, sub).set_vec3(4, {0.2f, 1.0f, 0.4f}), 30, {3000.0f, 4000.0f, z});
}

TEST(FallingBlasts, ThePoisonBallBurstsHigherOnTheRaisedMaps) {
  struct Case {
    std::uint16_t map;
    float z;       // the ball's height above the ground
    bool bursts;
    float blast;   // the explosion point above the ground
  };
  const float ground = 100.0f;
  // Maps 24 and 36 burst the ball while it is still above the ground, at 40 and 49 but not at 51.
  // Map 30 waits until it is below, and its explosion point lies 50 lower.
  for (const Case k : {Case{24, 40.0f, true, 130.0f}, Case{36, 49.0f, true, 130.0f}, Case{30, 40.0f, false, 0.0f},
                       Case{30, -1.0f, true, 80.0f}, Case{24, 51.0f, false, 0.0f}}) {
    KindRig rig;
    // Ground at 100 instead of 0 makes a height taken as absolute fail the checks.
    rig.flat_map(k.map, ground);
    Fx fx = poison_ball_fx(ground + k.z);
    const FxPass pass = rig.tick(fx);
    EXPECT_EQ(pass.end, k.bursts) << "map " << k.map << " z " << k.z;
    const auto& blasts = rig.scene().blast_points;
    // Must stop the test on a mismatch, since blasts[0] is read below.
    ASSERT_EQ(blasts.size(), k.bursts ? 1u : 0u);
    if (!k.bursts) continue;
    EXPECT_EQ(blasts[0], glm::vec3(3000.0f, 4000.0f, ground + k.blast));
    const auto grow = rig.queued(FxKind::SteadyGrowModel);
    ASSERT_EQ(grow.size(), 1u);
    // The model stands 80 under the explosion point. On map 24 that is 100 + 130 - 80 = 150, on
    // map 30 it is 100 + 80 - 80 = 100, right on the ground.
    EXPECT_EQ(grow[0].pos, glm::vec3(3000.0f, 4000.0f, ground + k.blast - 80.0f));
    EXPECT_EQ(grow[0].life, 12);
    EXPECT_FLOAT_EQ(grow[0].part.f32(4), 0.04f);
    EXPECT_FLOAT_EQ(grow[0].part.f32(8), 20.0f);
  }
}

TEST(FallingBlasts, APoisonBallWithItsSubFlagBurstsLightly) {
  for (const std::uint8_t sub : {0, 1}) {
    KindRig rig;
    rig.flat_map(1, 0.0f);
    Fx fx = poison_ball_fx(-5.0f, sub);
    rig.tick(fx);
    std::size_t puffs = 0;
    for (const Sprite& s : rig.scene().sprites) {
      // Other sprites may share the list, so only the smoke is counted.
      if (s.texture != "Effect/smoke01.OZJ") continue;
      ++puffs;
      EXPECT_EQ(s.life, 30);
      // Half the ball's own colour (0.2, 1.0, 0.4). Halving a float loses nothing, so exact
      // comparison holds.
      EXPECT_EQ(s.colour, glm::vec3(0.1f, 0.5f, 0.2f));
      EXPECT_EQ(s.pos.z, 50.0f);
    }
    EXPECT_EQ(puffs, sub == 0 ? 15u : 5u);
    EXPECT_EQ(rig.queued(FxKind::Particle).size(), sub == 0 ? 6u : 0u) << "stones";
    const auto sounds = rig.sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].path, "Sound/eBlastPoison_2.wav");
    // The sound is placed on the ground at 0, not at the ball's height of -5.
    EXPECT_EQ(sounds[0].at, glm::vec3(3000.0f, 4000.0f, 0.0f));
  }
}

TEST(FallingBlasts, FrostBallsBurstingCloseTogetherGiveOneSound) {
  struct Case {
    std::uint32_t second_tick;
    std::size_t sounds;
  };
  // The first burst is at tick 20, so the gaps are 5, 10 and 11: up to 10 ticks the second burst
  // stays silent, at 11 it is heard again.
  for (const Case k : {Case{25, 1}, Case{30, 1}, Case{31, 2}}) {
    KindRig rig;
    rig.flat_map(1, 0.0f);
    std::size_t heard = 0;
    for (const std::uint32_t at : {20u, k.second_tick}) {
      rig.scene().current_tick = at;
      Fx fx = effect(KindPart::of(FxKind::FrostBlast), 20, {1000.0f, 1000.0f, -1.0f});
      EXPECT_TRUE(rig.tick(fx).end);
      // Added up after each burst, which relies on rig.sounds() handing over each sound once.
      for (const auto& s : rig.sounds()) heard += s.path == "Sound/eSuddenIce_2.wav" ? 1 : 0;
    }
    EXPECT_EQ(heard, k.sounds) << "second burst at " << k.second_tick;
    // Only the sound is shared; a silent burst still leaves its mist.
    EXPECT_EQ(rig.queued(FxKind::FrostMist).size(), 2u);
  }
}

TEST(FallingBlasts, TheFrostBallFadesInOverTenTicksAndDrifts) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  // High enough, and with enough life, to stay in the air for all twelve ticks.
  Fx fx = effect(KindPart::of(FxKind::FrostBlast), 40, {1000.0f, 1000.0f, 5000.0f});
  Fall fall{{3.0f, 0.0f, -20.0f}};
  std::vector<float> glints;
  for (int i = 0; i < 12; ++i) {
    // Without this, flares from earlier ticks would be collected again and the count of twelve
    // would fail.
    rig.scene().sprites.clear();
    rig.tick(fx, &fall);
    for (const Sprite& s : rig.scene().sprites)
      if (s.texture == "Effect/flare01.OZJ") glints.push_back(s.colour.r);
  }
  ASSERT_EQ(glints.size(), 12u);
  EXPECT_NEAR(glints[0], 0.1f, 1e-6f);
  EXPECT_LT(glints[8], 1.0f);
  EXPECT_EQ(glints[9], 1.0f);
  EXPECT_EQ(glints[11], 1.0f);
  EXPECT_EQ(fall.v.x, -10.0f);
  EXPECT_LE(fall.v.z, -20.0f);
  // The first tick moves by the starting 3, the other eleven by -10: 1000 + 3 - 110 = 893.
  EXPECT_NEAR(fx.pos.x, 1000.0f + 3.0f - 10.0f * 11, 1e-3f) << "moved by the step before it changed";
}

TEST(FallingBlasts, ABallOutOfLifeAboveTheGroundVanishesWithoutABurst) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  rig.scene().current_tick = 7;
  Fx fx = effect(KindPart::of(FxKind::MeteorBlast), 3, {1000.0f, 1000.0f, 500.0f});
  Fall fall{{0.0f, 0.0f, -10.0f}};
  std::vector<bool> ends;
  for (int i = 0; i < 3; ++i) ends.push_back(rig.tick(fx, &fall).end);
  EXPECT_EQ(ends, (std::vector<bool>{false, false, true}));
  // The ball still moves on the tick that ends it: 500 - 3 x 10 = 470.
  EXPECT_EQ(fx.pos.z, 470.0f);
  EXPECT_TRUE(rig.scene().blast_points.empty());
  EXPECT_TRUE(rig.world.query<const Fx>().empty());
  const auto& lights = rig.scene().ground_lights;
  ASSERT_EQ(lights.size(), 3u);
  EXPECT_EQ(lights[0].tick, 7u);
  // The expected blue comes from the random state after one draw, so a further draw ahead of the
  // light in the same tick would shift it.
  EXPECT_NEAR(lights[0].colour.b, 0.7f + 0.3f * draw_unit(kind_rig::state_after_draws(1)), 1e-6f);
  EXPECT_FLOAT_EQ(lights[0].colour.r, 0.2f * lights[0].colour.b);
}

TEST(FallingBlasts, AFullSpriteListStillLeavesTheBurst) {
  for (const FxKind kind : {FxKind::MeteorBlast, FxKind::PoisonBlast, FxKind::FrostBlast}) {
    KindRig rig;
    rig.flat_map(1, 0.0f);
    // With no room left, new sprites are dropped, but blast points, stones, models, mist and
    // sounds must not depend on that.
    rig.fill_sprites();
    rig.scene().current_tick = 100;
    Fx fx = effect(KindPart::of(kind), 10, {1000.0f, 1000.0f, -1.0f});
    EXPECT_TRUE(rig.tick(fx).end);
    EXPECT_EQ(rig.scene().sprites.size(), kMostSprites);
    // The frost ball is checked for mist and sound alone, so it skips the stones and blast points
    // expected of the other two.
    if (kind == FxKind::FrostBlast) {
      EXPECT_EQ(rig.queued(FxKind::FrostMist).size(), 1u);
      EXPECT_EQ(rig.sounds().size(), 1u);
      continue;
    }
    EXPECT_EQ(rig.scene().blast_points.size(), 1u);
    EXPECT_EQ(rig.queued(FxKind::Particle).size(), 6u) << "stones";
    if (kind == FxKind::PoisonBlast) {
      EXPECT_EQ(rig.queued(FxKind::SteadyGrowModel).size(), 1u);
      EXPECT_EQ(rig.sounds().size(), 1u);
    }
  }
}

TEST(FallingBlasts, TheMeteorBurstLeavesARingAndAnExplosionSheet) {
  KindRig rig;
  rig.flat_map(1, 10.0f);
  Fx fx = effect(KindPart::of(FxKind::MeteorBlast), 10, {1000.0f, 1000.0f, 0.0f});
  rig.tick(fx);
  const auto& sprites = rig.scene().sprites;
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].texture, "Effect/ring.OZJ");
  EXPECT_EQ(sprites[0].size_mode, 1);
  // Measured from the ground and not from the ball: 10 + 80 = 90, although the ball is at 0.
  EXPECT_EQ(sprites[0].pos, glm::vec3(1000.0f, 1000.0f, 90.0f));
  EXPECT_EQ(sprites[1].texture, "Effect/Explotion01.OZJ");
  ASSERT_TRUE(sprites[1].sheet.has_value());
  EXPECT_EQ(sprites[1].sheet->rows, 4u);
  EXPECT_EQ(rig.scene().blast_points[0], glm::vec3(1000.0f, 1000.0f, 90.0f));
}

TEST(FallingBlasts, TheFrostMistEndsWithItsLife) {
  KindRig rig;
  // Life 2 covers two ticks, and the second one reports the end.
  Fx fx = effect(KindPart::of(FxKind::FrostMist), 2);
  fx.second = rig.thing_at({});
  EXPECT_FALSE(rig.tick(fx).end);
  EXPECT_TRUE(rig.tick(fx).end);
}

}  // namespace
}  // namespace orv::effects
