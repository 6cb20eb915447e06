// The ground glow, the light line, the wave emitter and rings, the creeping flame, the flash and
// the lightning mark.
#include "kind_rig.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace orv::effects {
namespace {

using kind_rig::effect;
using kind_rig::KindRig;

// Ticks the ground-level glow effects through KindRig and checks the marks, lights and queued
// rings they leave. An effect's changing numbers live in its part at byte offsets and are
// rewritten by each tick, so most tests tick the same Fx repeatedly and compare the values with a
// closed formula. Effects that steer a separate entity find it through second, which the test sets
// before ticking and whose Transform it reads afterwards.
TEST(GlowCircle, PulsesThenFadesInItsLastTicks) {
  struct Case {
    float scale;
    std::int32_t life;  // after the tick's decrement
    float brightness;
    float size;
  };
  // The last ticks fade in a line, 0.8 at life 4 down to 0 at life 0. Before that the brightness
  // is a sine, and both rows fit sin(3 - life / 20) + 0.5. Size is 100 times the scale, but a
  // scale of 0 gives 1.
  for (const Case k : {Case{0.0f, 4, 0.8f, 1.0f}, Case{2.0f, 0, 0.0f, 200.0f},
                       Case{1.0f, 20, std::sin(2.0f) + 0.5f, 100.0f}, Case{1.0f, 5, std::sin(2.75f) + 0.5f, 100.0f}}) {
    KindRig rig;
    rig.scene().current_tick = 12;
    // One more than the case's life, because the tick counts down before it works out the
    // brightness.
    Fx fx = effect(KindPart::of(FxKind::GlowCircle).set_f32(4, k.scale).set_f32(8, 30.0f), k.life + 1);
    EXPECT_EQ(rig.tick(fx).end, k.life <= 0);
    // A mark is left even on the tick that ends the effect.
    ASSERT_EQ(rig.scene().rings.size(), 1u);
    const GroundRing& mark = rig.scene().rings[0];
    EXPECT_EQ(mark.texture, "Effect/Magic_Ground2.OZJ");
    EXPECT_EQ(mark.tick, 12u);
    EXPECT_EQ(mark.centre, fx.pos);
    EXPECT_FLOAT_EQ(mark.size, k.size);
    EXPECT_NEAR(mark.colour.r, k.brightness, 1e-5f) << "life " << k.life;
    EXPECT_NEAR(mark.colour.g, 0.5f * k.brightness, 1e-5f);
    EXPECT_EQ(mark.angle, -30.0f);
  }
}

TEST(LightLine, LaysTwentyLightsAlongItsDirection) {
  KindRig rig;
  rig.scene().current_tick = 5;
  Fx fx = effect(KindPart::of(FxKind::LightLine).set_vec3(4, {0.1f, 0.2f, 0.3f}), 10, {1000.0f, 2000.0f, 0.0f},
                 {0.6f, 0.8f, 0.0f});
  rig.tick(fx);
  const auto& lights = rig.scene().ground_lights;
  ASSERT_EQ(lights.size(), 20u);
  // Lights lie 50 apart and start one step out: 1000 + 0.6 x 50 = 1030 for the first, and 2000 +
  // 0.8 x 1000 = 2800 for the twentieth.
  EXPECT_NEAR(lights[0].x, 1030.0f, 1e-3f);
  EXPECT_NEAR(lights[19].y, 2000.0f + 800.0f, 1e-3f);
  EXPECT_EQ(lights[19].colour, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(lights[19].range, 2.0f);
  EXPECT_EQ(lights[19].tick, 5u);
}

TEST(WaveEmitter, SendsARingEveryTickWhileSixOrMoreAreLeft) {
  KindRig rig;
  Fx fx = effect(KindPart::of(FxKind::WaveEmitter).set_f32(4, 1.0f), 20, {100.0f, 100.0f, 300.0f});
  int ticks = 0;
  while (!rig.tick(fx).end) ++ticks;
  EXPECT_EQ(ticks, 19);
  auto rings = rig.queued(FxKind::WaveRing);
  // Life after the countdown runs 19, 18, down to 6 on the ticks that send a ring, which makes 14.
  // The last six ticks send none.
  ASSERT_EQ(rings.size(), 14u);
  std::vector<float> scales;
  for (const Fx& r : rings) {
    scales.push_back(r.part.f32(4));
    EXPECT_EQ(r.life, 15);
    EXPECT_EQ(r.pos, glm::vec3(100.0f, 100.0f, 250.0f));
    EXPECT_FLOAT_EQ(r.part.f32(16), 1.5f);
    EXPECT_FLOAT_EQ(r.part.f32(24), 1.0f);
  }
  // Sorted so that the check does not lean on queue order. Fourteen scales from 0.3 to 0.95 fit a
  // step of 0.05.
  std::sort(scales.begin(), scales.end());
  EXPECT_NEAR(scales.front(), 0.3f, 1e-6f);
  EXPECT_NEAR(scales.back(), 0.95f, 1e-6f);
  // Divided by 1.6 on each of the twenty ticks, the ending one included.
  EXPECT_NEAR(fx.part.f32(4), std::pow(1.6f, -20.0f), 1e-9f);
}

TEST(WaveRing, GrowsFasterEveryTickUpToItsLargestScaleAndTurns) {
  KindRig rig;
  Fx fx = effect(KindPart::of(FxKind::WaveRing)
                     .set_f32(4, 0.3f)
                     .set_f32(8, 0.01f)
                     .set_f32(12, 0.01f)
                     .set_f32(16, 0.5f)
                     .set_f32(20, 1.5f)
                     .set_f32(24, 1.0f)
                     .set_f32(28, 15.0f),
                 30);
  fx.second = rig.thing_at({});
  for (int n = 1; n <= 8; ++n) {
    rig.tick(fx);
    // The growth per tick itself rises by 0.01, so the scale gains 0.01, 0.02, 0.03 and so on.
    // After five ticks it is 0.45; the sixth would reach 0.51 and is held at 0.5.
    const float expected = std::min(0.3f + 0.005f * n * (n + 1), 0.5f);
    EXPECT_NEAR(fx.part.f32(4), expected, 1e-5f) << "tick " << n;
    EXPECT_EQ(rig.world.get<engine::Transform>(*fx.second)->scale, glm::vec3(fx.part.f32(4)));
  }
  EXPECT_FLOAT_EQ(fx.part.f32(4), 0.5f);
  // This value keeps being divided by 1.5 after the scale has reached its limit.
  EXPECT_NEAR(fx.part.f32(24), std::pow(1.5f, -8.0f), 1e-6f);
  const glm::quat turned = rig.world.get<engine::Transform>(*fx.second)->rotation;
  // Eight turns of 15 degrees make 120, clockwise. The absolute value is needed because q and -q
  // are the same rotation.
  EXPECT_NEAR(std::fabs(glm::dot(turned, glm::angleAxis(glm::radians(-120.0f), glm::vec3(0, 0, 1)))), 1.0f, 1e-5f);

  KindRig open;
  // A limit that is not a number means no limit, so 1.0 + 0.5 stays 1.5. This ring also has no
  // second entity, and the tick must cope with that.
  Fx unbounded = effect(KindPart::of(FxKind::WaveRing).set_f32(4, 1.0f).set_f32(8, 0.5f).set_f32(16, std::nanf(""))
                            .set_f32(20, 1.0f),
                        5);
  open.tick(unbounded);
  EXPECT_FLOAT_EQ(unbounded.part.f32(4), 1.5f);
}

TEST(CreepingFlame, CrawlsOverTheGroundShrinkingAndStopsThrowingFlames) {
  KindRig rig;
  rig.flat_map(1, 40.0f);
  Fx fx = effect(KindPart::of(FxKind::CreepingFlame, 1).set_f32(4, 1.0f), 30, {1000.0f, 1000.0f, 0.0f},
                 {0.0f, 1.0f, 0.0f});
  fx.second = rig.thing_at({});
  for (int i = 0; i < 4; ++i) rig.tick(fx);
  // With sub 1 the scale drops 0.14 a tick, 1 - 4 x 0.14 = 0.44; with sub 0, checked at the end,
  // only 0.04.
  EXPECT_NEAR(fx.part.f32(4), 0.44f, 1e-5f);
  // Four steps of 35 along y. The height is the ground's 40 plus 3, whatever z the effect started
  // with.
  EXPECT_EQ(fx.pos, glm::vec3(1000.0f, 1140.0f, 43.0f));
  EXPECT_NEAR(rig.world.get<engine::Transform>(*fx.second)->scale.x, 0.44f, 1e-5f);
  const std::size_t thrown = rig.sprites_named("Effect/Flame01.OZJ");
  EXPECT_GT(thrown, 0u);
  for (int i = 0; i < 4; ++i) rig.tick(fx);  // 0.3, 0.16, then 0
  // The count has not moved over four ticks, so from scale 0.3 down no flame is thrown.
  EXPECT_EQ(rig.sprites_named("Effect/Flame01.OZJ"), thrown);
  // Plain subtraction would give -0.12 after eight ticks; the scale stops at 0.
  EXPECT_EQ(fx.part.f32(4), 0.0f);
  EXPECT_EQ(fx.part.sub(), 1);

  KindRig slow;
  Fx gentle = effect(KindPart::of(FxKind::CreepingFlame).set_f32(4, 1.0f), 30);
  slow.tick(gentle);
  EXPECT_NEAR(gentle.part.f32(4), 0.96f, 1e-6f);
}

TEST(FlashModel, FlashesAndIsGoneBySixTicks) {
  KindRig rig;
  // Life 30 is far more than needed, so the end at the sixth tick does not come from life running
  // out.
  Fx fx = effect(KindPart::of(FxKind::FlashModel), 30);
  std::vector<bool> ends;
  for (int i = 0; i < 6; ++i) ends.push_back(rig.tick(fx).end);
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, false, true}));
}

TEST(LightningMark, CyclesItsTexturesAndFadesOutByTwenty) {
  KindRig rig;
  Fx fx = effect(KindPart::of(FxKind::LightningMark).set_vec3(4, {1.0f, 1.0f, 1.0f}).set_vec3(16, {1.0f, 0.5f, 0.0f}),
                 40);
  std::vector<std::string_view> textures;
  bool ended = false;
  while (!ended) ended = rig.tick(fx).end;
  EXPECT_EQ(fx.age, 20);
  const auto& marks = rig.scene().rings;
  ASSERT_EQ(marks.size(), 20u);
  for (const GroundRing& m : marks) textures.push_back(m.texture);
  EXPECT_EQ(textures[0], "Effect/eff_lightinga01.OZJ");
  EXPECT_EQ(textures[3], "Effect/eff_lightinga01.OZJ");
  EXPECT_EQ(textures[4], "Effect/eff_lightinga02.OZJ");
  EXPECT_EQ(textures[14], "Effect/eff_lightinga04.OZJ");
  EXPECT_EQ(textures[18], "Effect/eff_lightinga04.OZJ");
  // marks[i] is drawn at age i + 1 and the texture moves on every five ages: age 4 is still the
  // first, 5 the second, 15 to 19 the fourth, and 20 the fifth.
  EXPECT_EQ(textures[19], "Effect/eff_lightinga05.OZJ");
  EXPECT_EQ(marks[19].colour, glm::vec3(0.0f));
  // Age 10: g = 0.5, colour 0.5 x (1 - 0.5, 1 - 0.25, 1).
  EXPECT_NEAR(marks[9].colour.r, 0.25f, 1e-5f);
  EXPECT_NEAR(marks[9].colour.g, 0.375f, 1e-5f);
  EXPECT_NEAR(marks[9].colour.b, 0.5f, 1e-5f);
  EXPECT_EQ(marks[9].size, 60.0f);
}

}  // namespace
}  // namespace orv::effects
