// Storms, quakes, energy gathering, lightning fields, spark columns and the ground-mark kinds,
// driven tick by tick.
#include "effects/kinds/kind_steps.hpp"
#include "effects/machinery/records.hpp"
#include "kind_bench.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::effects::kind_bench {
namespace {

// Each tick is predicted first by replaying the generator from a saved state and then compared
// with what the step did, so the order of the draws is part of what is checked, not just their
// number.
TEST(StormKinds, StormCrawlsOverASlopeCallingBoltsBesideIt) {
  // The ground rises 1 unit per unit of x.
  KindBench bench([](int c, int) { return 100.0f * static_cast<float>(c); });
  const engine::Entity model = bench.world.spawn(engine::Transform{});
  Fx fx = make_fx(FxKind::StormSweep, 30, {1000.0f, 1000.0f, 1000.0f}, {1.0f, 0.0f, 0.0f});
  fx.second = model;
  for (int i = 0; i < 6; ++i) {
    // The generator as the step will see it: the tick's draw, the puff's own draws, then the two bolts.
    const std::uint32_t state = shared_rng_state();
    const float u0 = draw_unit(fx_rand_next());
    // The puff itself is thrown away. It is made so that the generator moves on by as many draws
    // as the step's own puff takes, which puts the next two draws on the bolts.
    make_smoke_puff(fx.pos, glm::vec3(1.0f));
    const float left = fx_rand_unit();
    const float right = fx_rand_unit();
    // Putting the state back lets the tick draw the same numbers again. Without it the step would
    // start past them and the predictions would belong to another tick.
    shared_rng_reset(state);

    const glm::vec3 before = fx.pos;
    const std::size_t joints = bench.scene().joints.size();
    bench.tick(fx);
    EXPECT_EQ(fx.pos.x, before.x + 10.0f);
    // The ground gains 100 of height per column of 100 units, so the height under the storm equals
    // its x. The tolerance covers the interpolation between grid corners.
    EXPECT_NEAR(fx.pos.z, fx.pos.x, 1e-2f);
    EXPECT_EQ(bench.world.get<engine::Transform>(model)->translation, fx.pos);
    const GroundLightRec& light = bench.scene().ground_lights.back();
    // The light and the bolts are placed from the position before this tick's move, while the
    // model is set to the position after it.
    EXPECT_EQ(light.x, before.x);
    // The red is negative, running from -0.28 at a draw of 0 towards -0.4 as the draw nears 1.
    EXPECT_FLOAT_EQ(light.colour.r, -0.4f * (0.7f + 0.3f * u0));
    EXPECT_EQ(light.range, 5.0f);

    const auto& all = bench.scene().joints;
    // The two comparisons count as 0 or 1, so a tick adds no bolt, one or two, each side deciding
    // by its own draw.
    ASSERT_EQ(all.size(), joints + (left < 0.5f) + (right < 0.5f));
    // The left bolt comes first when there is one, and the loop then switches to the right side.
    // With no left bolt, a lone new joint has to be the right one, so it starts at 200.
    float side = left < 0.5f ? -200.0f : 200.0f;
    for (std::size_t j = joints; j < all.size(); ++j, side = 200.0f) {
      EXPECT_EQ(all[j].kind, JointKind::Bolt);
      EXPECT_EQ(all[j].head, glm::vec3(before.x + side, before.y, before.z + 700.0f));
      EXPECT_EQ(all[j].params[2], before.z + 80.0f);
      EXPECT_EQ(all[j].params[3], 51.0f);
      EXPECT_EQ(all[j].params[4], 50.0f);
      EXPECT_EQ(all[j].life, 2);
      EXPECT_EQ(all[j].scroll, 1);
    }
  }
}

TEST(StormKinds, QuakeShakesEveryTickAndThrowsRisingStonesNearby) {
  KindBench bench;
  Fx fx = make_fx(FxKind::QuakeField, 40, {2000.0f, 2000.0f, 0.0f});
  std::size_t stones = 0;
  for (int i = 0; i < 40; ++i) {
    // The draws are peeked before the tick because the step is expected to use these same three:
    // the first for the light, the second for the shake, the third for the stone.
    const std::vector<float> u = peek_draws(3);
    bench.tick(fx);
    // The shake lies between -0.6 and -0.1, so no tick leaves the ground still.
    EXPECT_FLOAT_EQ(bench.quake(), 0.5f * u[1] - 0.6f);
    if (u[2] < 0.25f) ++stones;
    EXPECT_EQ(bench.scene().ground_lights.back().range, 4.0f);
    EXPECT_FLOAT_EQ(bench.scene().ground_lights.back().colour.g, 0.8f * (0.7f + 0.3f * u[0]));
  }
  const auto spawned = bench.spawned();
  EXPECT_EQ(spawned.size(), stones);
  // With no stones at all the loop below would pass without checking anything.
  EXPECT_GT(stones, 0u);
  for (const Fx& s : spawned) {
    EXPECT_EQ(s.part.sub(), 1);
    EXPECT_LT(glm::length(s.pos - fx.pos), 299.01f);
  }
}

TEST(StormKinds, GatheringRibbonsRunToTheOwnerOverAGrowingMark) {
  const glm::vec3 colour{0.2f, 0.5f, 1.0f};
  KindBench bench;
  const engine::Entity caster = bench.world.spawn(engine::Transform{});
  Fx fx = make_fx(FxKind::EnergyGather, 25, {500.0f, 500.0f, 0.0f});
  // The offsets count bytes: a vec3 at 4 fills bytes 4 to 15, so the next free field starts at 16.
  fx.part.set_vec3(4, colour);
  fx.owner = caster;
  bench.tick(fx);
  const auto& joints = bench.scene().joints;
  ASSERT_EQ(joints.size(), 3u);
  const glm::vec3 centre{500.0f, 500.0f, 120.0f};
  for (const Joint& j : joints) {
    EXPECT_EQ(j.kind, JointKind::Homing);
    EXPECT_EQ(j.target, caster);
    EXPECT_EQ(j.params[0], 4.0f);
    EXPECT_EQ(glm::vec3(j.params[1], j.params[2], j.params[3]), colour);
    // The ribbons start on the upper half of a sphere of radius 200 around a point 120 above the
    // effect and first head for that point; the caster is their target, not their first direction.
    EXPECT_NEAR(glm::length(j.head - centre), 200.0f, 1e-2f);
    EXPECT_GE(j.head.z, centre.z);
    EXPECT_NEAR(glm::dot(j.direction, glm::normalize(centre - j.head)), 1.0f, 1e-4f);
    EXPECT_EQ(j.life, 12);
  }

  // Without an owner: the same six draws, no ribbons, the mark all the same.
  KindBench alone;
  Fx lone = make_fx(FxKind::EnergyGather, 25, {500.0f, 500.0f, 0.0f});
  lone.part.set_vec3(4, colour);
  const std::uint32_t state = shared_rng_state();
  alone.tick(lone);
  std::uint32_t expected = state;
  // Seven steps of the generator are the tick's own draw plus the six for the ribbons. Drawing
  // them without an owner too keeps the shared sequence the same for whatever draws next.
  for (int i = 0; i < 7; ++i) expected = xorshift32(expected);
  EXPECT_EQ(shared_rng_state(), expected);
  EXPECT_TRUE(alone.scene().joints.empty());

  struct Case {
    std::int32_t life;  // after the tick
    float size;
    float fade;
  };
  // The sizes fit 15 * (20 - life) with a floor of 1: life 10 gives 150, life 2 gives 270, and
  // lives 20 and 24 would give 0 and -60 and so stay at 1. The fade at life 2 is 2 / 5 = 0.4.
  for (const Case c : {Case{24, 1.0f, 1.0f}, Case{20, 1.0f, 1.0f}, Case{10, 150.0f, 1.0f}, Case{2, 270.0f, 0.4f}}) {
    KindBench b;
    // A tick takes one off the life before the step sees it, hence the extra one here.
    Fx e = make_fx(FxKind::EnergyGather, c.life + 1, {500.0f, 500.0f, 0.0f});
    e.part.set_vec3(4, colour);
    b.tick(e);
    ASSERT_EQ(b.scene().rings.size(), 1u);
    EXPECT_EQ(b.scene().rings[0].texture, "Effect/Magic_Ground2.OZJ");
    EXPECT_FLOAT_EQ(b.scene().rings[0].size, c.size) << c.life;
    // The colour's blue is 1, so the ring's blue is the fade itself.
    EXPECT_FLOAT_EQ(b.scene().rings[0].colour.b, c.fade) << c.life;
  }
}

TEST(StormKinds, LightningFieldKeepsItsFadeUntilItsLast30TicksAndTurnsItsModel) {
  KindBench bench;
  const engine::Entity model = bench.world.spawn(engine::Transform{});
  Fx fx = make_fx(FxKind::LightningField, 40, {0.0f, 0.0f, 0.0f});
  // The centre is far from the effect's own position, so a step that placed its joints around the
  // position would fail the bounds below.
  const glm::vec3 centre{5000.0f, 6000.0f, 300.0f};
  fx.part.set_vec3(4, centre).set_f32(16, 1.0f);
  fx.second = model;
  for (int i = 0; i < 9; ++i) bench.tick(fx);
  // Nine ticks bring the life from 40 to 31, one short of the fade. The tenth reaches 30 and
  // divides for the first time, and the division then builds on the stored value.
  EXPECT_EQ(fx.part.f32(16), 1.0f);
  bench.tick(fx);
  EXPECT_FLOAT_EQ(fx.part.f32(16), 1.0f / 1.1f);
  bench.tick(fx);
  EXPECT_FLOAT_EQ(fx.part.f32(16), 1.0f / 1.1f / 1.1f);

  // Eleven turns of 30 degrees about the model's own y axis.
  const glm::quat turned = bench.world.get<engine::Transform>(model)->rotation;
  const glm::quat expected = glm::angleAxis(glm::radians(330.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(turned, expected)), 1.0f, 1e-4f);

  const auto& joints = bench.scene().joints;
  EXPECT_FALSE(joints.empty());
  for (const Joint& j : joints) {
    EXPECT_EQ(j.kind, JointKind::SeekFlicker);
    EXPECT_LE(std::abs(j.head.x - centre.x), 1000.0f);
    EXPECT_LE(std::abs(j.head.y - centre.y), 1000.0f);
    EXPECT_EQ(j.head.z, centre.z);
    const glm::vec3 goal{j.params[0], j.params[1], j.params[2]};
    EXPECT_LE(std::abs(goal.x - j.head.x), 100.0f);
    EXPECT_EQ(goal.z, centre.z);
    EXPECT_EQ(j.direction.z, 0.0f);
    EXPECT_NEAR(glm::length(j.direction), 1.0f, 1e-5f);
    EXPECT_EQ(j.params[3], 60.0f);
    EXPECT_EQ(j.params[4], 30.0f);
    EXPECT_EQ(j.speed, 60.0f);
  }
}

TEST(StormKinds, SparkColumnStacksEighteenSparksDimmingWithItsLife) {
  // The brightness follows the life before the tick: 10 / 10 and 1 / 10. The second case also
  // shows that the column is still drawn on the tick that brings its life to 0.
  for (const auto& [life, brightness] : {std::pair{10, 1.0f}, std::pair{1, 0.1f}}) {
    KindBench bench;
    Fx fx = make_fx(FxKind::SparkColumn, life, {100.0f, 200.0f, 300.0f});
    bench.tick(fx);
    const auto& sprites = bench.scene().sprites;
    ASSERT_EQ(sprites.size(), 18u);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      // The first spark sits 24 above the effect, not on it, and the eighteenth 432 above.
      EXPECT_EQ(sprites[i].pos, glm::vec3(100.0f, 200.0f, 300.0f + 24.0f * static_cast<float>(i + 1)));
      EXPECT_EQ(sprites[i].size, i == 0 ? 12.0f : 6.0f);
      EXPECT_NEAR(glm::length(sprites[i].velocity), 50.0f, 1e-3f);
      EXPECT_FLOAT_EQ(sprites[i].colour.r, brightness);
    }
  }
}

TEST(MarkKinds, ShockwaveGrowsAHundredATickAndFadesInItsLastTen) {
  KindBench bench;
  Fx fx = make_fx(FxKind::Shockwave, 12, {0.0f, 0.0f, 0.0f});
  fx.part.set_f32(4, 0.0f).set_vec3(8, {1.0f, 0.5f, 0.25f});
  std::vector<float> sizes;
  for (int i = 0; i < 3; ++i) {
    bench.tick(fx);
    sizes.push_back(bench.scene().rings.back().size);
  }
  // The size is 100 times the ticks already counted at byte 4, with a floor of 1 for the first
  // tick, where the product is 0. The count goes up after it is used, so it ends at 3.
  EXPECT_EQ(sizes, (std::vector<float>{1.0f, 100.0f, 200.0f}));
  EXPECT_FLOAT_EQ(bench.scene().rings[0].colour.g, 0.5f);   // life 11: full
  EXPECT_FLOAT_EQ(bench.scene().rings[2].colour.r, 0.9f);   // life 9
  EXPECT_FLOAT_EQ(bench.scene().rings[2].colour.b, 0.225f);
  EXPECT_EQ(fx.part.f32(4), 3.0f);
}

TEST(MarkKinds, MarksCarryTheirTickSizeAndFadingColour) {
  struct Case {
    FxKind kind;
    std::int32_t life;  // after the tick
    std::string_view texture;
    float size;
    glm::vec3 colour;
  };
  const std::vector<Case> cases = {
      {FxKind::Crater, 20, "Effect/cratered.OZT", 300.0f, glm::vec3(1.0f)},
      {FxKind::Crater, 4, "Effect/cratered.OZT", 300.0f, glm::vec3(0.4f)},
      {FxKind::FlareScorch, 30, "Effect/Flare.OZJ", 560.0f, {1.0f, 0.8f, 0.3f}},
      {FxKind::FlareScorch, 7, "Effect/Flare.OZJ", 560.0f, {0.5f, 0.4f, 0.15f}},
      {FxKind::MagicCircle, 30, "Effect/Magic_Ground2.OZJ", 1.0f, {1.0f, 0.4f, 0.2f}},
      {FxKind::MagicCircle, 19, "Effect/Magic_Ground2.OZJ", 15.0f, {1.0f, 0.4f, 0.2f}},
      {FxKind::MagicCircle, 2, "Effect/Magic_Ground2.OZJ", 270.0f, {0.4f, 0.16f, 0.08f}},
  };
  for (const Case& c : cases) {
    KindBench bench;
    // A start other than zero shows that the ring is stamped with the scene's advanced tick and
    // not with the effect's age.
    bench.scene().current_tick = 41;
    Fx fx = make_fx(c.kind, c.life + 1, {300.0f, 400.0f, 50.0f});
    bench.tick(fx);
    ASSERT_EQ(bench.scene().rings.size(), 1u);
    const GroundRing& ring = bench.scene().rings[0];
    EXPECT_EQ(ring.texture, c.texture);
    EXPECT_EQ(ring.tick, 42u);
    EXPECT_EQ(ring.centre, fx.pos);
    EXPECT_FLOAT_EQ(ring.size, c.size) << c.texture << " " << c.life;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ring.colour[i], c.colour[i], 1e-5f) << c.texture << " " << c.life;
  }
}

TEST(MarkKinds, MagicCircleTurnsTwoBandsAgainstEachOther) {
  // The angle is 4 degrees per tick, wrapped at 360: tick 90 gives 360 and so 0, tick 100 gives
  // 400 and so 40, the same as tick 10.
  for (const auto& [tick, angle] : {std::pair{90u, 0.0f}, std::pair{10u, 40.0f}, std::pair{100u, 40.0f}}) {
    KindBench bench;
    bench.scene().current_tick = tick - 1;
    Fx fx = make_fx(FxKind::MagicCircle, 30, {300.0f, 400.0f, 50.0f});
    bench.tick(fx);
    const auto& bands = bench.scene().bands;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].angle, angle);
    // At angle 0 this compares with -0.0, which equals 0.0.
    EXPECT_EQ(bands[1].angle, -angle);
    for (const Band& b : bands) {
      EXPECT_EQ(b.texture, "Effect/Magic_Circle1.OZJ");
      EXPECT_EQ(b.tick, tick);
      EXPECT_EQ(b.bottom_radius, 90.0f);
      EXPECT_EQ(b.top_radius, 130.0f);
      EXPECT_EQ(b.height, 200.0f);
    }
  }
}

TEST(MarkKinds, FlamePatchLaysItsMarkAlongItsDirection) {
  // The mark's angle is 0 for a direction along negative y, and a direction along positive x gives
  // -90.
  for (const auto& [dir, angle] : {std::pair{glm::vec3(0.0f, -1.0f, 0.0f), 0.0f}, std::pair{glm::vec3(1.0f, 0.0f, 0.0f), -90.0f}}) {
    KindBench bench;
    Fx fx = make_fx(FxKind::FlamePatch, 30, {300.0f, 400.0f, 50.0f}, dir);
    bench.tick(fx);
    ASSERT_EQ(bench.scene().rings.size(), 1u);
    EXPECT_NEAR(bench.scene().rings[0].angle, angle, 1e-3f);
    EXPECT_EQ(bench.scene().rings[0].size, 200.0f);
    EXPECT_EQ(bench.sprites_named("Effect/Flame01.OZJ"), 6u);
    for (const Sprite& s : bench.scene().sprites) {
      EXPECT_LE(std::abs(s.pos.x - 300.0f), 25.0f);
      EXPECT_EQ(s.pos.z, 50.0f);
      EXPECT_GE(s.rise, 19.2f);
    }
    EXPECT_EQ(bench.scene().ground_lights.size(), 1u);
  }
}

TEST(MarkKinds, GlowModelLightsOnlyWithItsModel) {
  KindBench bench;
  Fx bare = make_fx(FxKind::GlowModel, 10, {0.0f, 0.0f, 0.0f});
  const std::uint32_t state = shared_rng_state();
  bench.tick(bare);
  EXPECT_TRUE(bench.scene().ground_lights.empty());
  // One step of the generator is the tick's own draw; without a model the step adds none.
  EXPECT_EQ(shared_rng_state(), xorshift32(state));
  Fx with = bare;
  with.second = bench.world.spawn(engine::Transform{});
  bench.tick(with);
  ASSERT_EQ(bench.scene().ground_lights.size(), 1u);
  EXPECT_GT(bench.scene().ground_lights[0].colour.g, bench.scene().ground_lights[0].colour.b);
}

TEST(MarkKinds, PulsingModelNeverShrinksBelowAThirdAndFadesInItsLast20Ticks) {
  KindBench bench;
  const engine::Entity model = bench.world.spawn(engine::Transform{});
  Fx fx = make_fx(FxKind::PulsingModel, 25, {0.0f, 0.0f, 0.0f});
  fx.part.set_f32(4, 1.0f).set_f32(8, 1.0f);
  fx.second = model;
  float size = 1.0f;
  float fade = 1.0f;
  // The loop stops at life 1, one tick before the end, so the effect and its model are still there
  // to be read.
  for (int i = 0; i < 24; ++i) {
    const std::uint32_t tick = bench.scene().current_tick + 1;
    bench.tick(fx);
    // The floored size is what the next tick adds to, so the model grows again from 0.3 as soon as
    // the sine turns positive, with no debt to work off.
    size = std::max(size + 2.0f * std::sin(0.2f * static_cast<float>(tick)), 0.3f);
    if (fx.life <= 20) fade /= 1.2f;
    EXPECT_NEAR(fx.part.f32(4), size, 1e-4f) << i;
    EXPECT_GE(fx.part.f32(4), 0.3f);
    EXPECT_NEAR(fx.part.f32(8), fade, 1e-6f) << i;
    EXPECT_EQ(bench.world.get<engine::Transform>(model)->scale, glm::vec3(fx.part.f32(4)));
    const float q = bench.quake();
    // The shake is one of six half steps. Halves are exact in binary, so comparing floats with ==
    // holds here.
    EXPECT_TRUE(q == -3.0f || q == -2.5f || q == -2.0f || q == -1.5f || q == -1.0f || q == -0.5f) << q;
  }
  // Lives 20 down to 1 divide twenty times, and 1 / 1.2^20 is about 0.026.
  EXPECT_LT(fx.part.f32(8), 0.05f);
}

}  // namespace
}  // namespace orv::effects::kind_bench
