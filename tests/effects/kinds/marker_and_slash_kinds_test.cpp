// The move marker's pieces and the twisting slash, driven tick by tick.
#include "effects/kinds/marker_part.hpp"
#include "effects/machinery/animator.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "kind_bench.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::effects::kind_bench {
namespace {

// Field 4 is the size factor, moved by 0.15 a tick, and the ring drawn is 100 times that, never
// below 1.
TEST(MarkerKinds, PinSwingsBetweenItsTwoTurningSizes) {
  KindBench bench;
  Fx fx = make_fx(FxKind::MarkerPin, 100, {0.0f, 0.0f, 0.0f});
  fx.part.set_f32(4, 1.0f);
  std::vector<float> sizes;
  for (int i = 0; i < 12; ++i) {
    bench.tick(fx);
    sizes.push_back(fx.part.f32(4));
    EXPECT_FLOAT_EQ(bench.scene().rings.back().size, std::max(100.0f * fx.part.f32(4), 1.0f));
  }
  // From 1.0 the pin shrinks to 0.70, turns, grows to 1.9 and turns again, so twelve ticks cover
  // both turning points.
  const std::vector<float> expected = {0.85f, 0.70f, 0.85f, 1.0f, 1.15f, 1.3f, 1.45f, 1.6f, 1.75f, 1.9f, 1.75f, 1.6f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(sizes[i], expected[i], 1e-4f) << i;
  // The pin is shrinking again here, as it was on its first tick, and the sub has the value it
  // began with.
  EXPECT_EQ(fx.part.sub(), 0);
  EXPECT_EQ(bench.scene().rings[0].texture, "Effect/cursorpin02.OZJ");
}

// The size drops by 0.04 a tick throughout. From life 10 down the fade also drops by 0.05 a tick
// and the brightness is multiplied by it, so the dimming compounds: 0.95, then 0.95 * 0.90 =
// 0.855, then 0.855 * 0.85 = 0.727.
TEST(MarkerKinds, RingShrinksAndDimsFasterThanLinearInItsLastTenTicks) {
  KindBench bench;
  Fx fx = make_fx(FxKind::MarkerRing, 20, {0.0f, 0.0f, 0.0f});
  fx.part.set_f32(4, 1.2f).set_f32(8, 1.0f).set_f32(12, 1.0f);
  float fade = 1.0f;
  float brightness = 1.0f;
  bool ended = false;
  int ticks = 0;
  while (!ended) {
    ended = bench.tick(fx).end;
    ++ticks;
    // The life is read after the tick, so the first dimmed ring is the one drawn at life 10.
    if (fx.life < 11) {
      fade -= 0.05f;
      brightness *= fade;
    }
    const GroundRing& ring = bench.scene().rings.back();
    EXPECT_NEAR(ring.size, 100.0f * (1.2f - 0.04f * static_cast<float>(ticks)), 1e-3f);
    EXPECT_NEAR(ring.colour.r, brightness, 1e-5f) << ticks;
    EXPECT_NEAR(ring.colour.g, 0.7f * brightness, 1e-5f);
  }
  // At life 0 the size factor is still 1.2 - 20 * 0.04 = 0.4, so here the life ends the ring and
  // not its size.
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(bench.scene().rings[8].colour.r, 1.0f);  // life 11: not yet dimming

  // With more life than its size allows, the shrinking alone ends it.
  Fx small = make_fx(FxKind::MarkerRing, 100, {0.0f, 0.0f, 0.0f});
  small.part.set_f32(4, 0.3f).set_f32(8, 1.0f).set_f32(12, 1.0f);
  std::vector<bool> ends;
  for (int i = 0; i < 3; ++i) ends.push_back(bench.tick(small).end);
  EXPECT_EQ(ends, (std::vector<bool>{false, false, true}));  // 0.26, 0.22, 0.18
}

// The tick takes a life before the step looks at it, so the starting 45 queues nothing and the
// first ring comes at 30. Zero counts as a multiple too, so the ending tick still queues one.
TEST(MarkerKinds, MarkerModelAddsATaggedRingWheneverItsLifeIsAMultipleOf15) {
  KindBench bench;
  Fx fx = make_fx(FxKind::MarkerModel, 45, {700.0f, 800.0f, 90.0f}, {0.0f, 1.0f, 0.0f});
  std::vector<std::int32_t> ring_lives;
  bool ended = false;
  while (!ended) {
    // The bench applies queued commands inside tick, so a ring spawned by the step is already
    // counted afterwards. The marker itself is a local value, not an entity, and never shows up in
    // the count.
    const std::size_t before = bench.spawned().size();
    ended = bench.tick(fx).end;
    if (bench.spawned().size() != before) ring_lives.push_back(fx.life);
  }
  EXPECT_EQ(ring_lives, (std::vector<std::int32_t>{30, 15, 0}));
  for (const engine::Entity e : bench.spawned_entities()) {
    const Fx& ring = *bench.world.get<Fx>(e);
    EXPECT_EQ(ring.kind(), FxKind::MarkerRing);
    EXPECT_EQ(ring.life, 20);
    EXPECT_EQ(ring.pos, fx.pos);
    EXPECT_EQ(ring.dir, fx.dir);
    EXPECT_FLOAT_EQ(ring.part.f32(4), 1.2f);
    EXPECT_FLOAT_EQ(ring.part.f32(8), 1.0f);
    EXPECT_FLOAT_EQ(ring.part.f32(12), 1.0f);
    EXPECT_TRUE(bench.world.has<MarkerPart>(e));
  }
  const auto& sparks = bench.scene().sprites;
  // 45 ticks leave 45 sprites, all 110 above the marker's own height (90 + 110 = 200).
  ASSERT_EQ(sparks.size(), 45u);
  for (const Sprite& s : sparks) {
    EXPECT_EQ(s.pos, glm::vec3(700.0f, 800.0f, 200.0f));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.velocity[i] == -2.0f || s.velocity[i] == 0.0f || s.velocity[i] == 2.0f);
  }
}

// Each tick appends two rings, so indexes 0 and 1 belong to the first tick and 2 and 3 to the
// second. The marks turn 2 a tick in opposite directions. The second mark's colour is the product
// of fade and brightness, 0.95 * 0.95 = 0.9025 at life 10, and is still full at life 11.
TEST(MarkerKinds, ImpactTurnsItsTwoMarksAgainstEachOtherAndFadesAtTheEnd) {
  KindBench bench;
  Fx fx = make_fx(FxKind::MarkerImpact, 12, {0.0f, 0.0f, 0.0f});
  fx.part.set_f32(4, 1.0f).set_f32(8, 1.0f);
  bench.tick(fx);  // life 11
  bench.tick(fx);  // life 10: fade 0.95, brightness 0.95, colour 0.9025
  const auto& rings = bench.scene().rings;
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings[0].angle, -2.0f);
  EXPECT_EQ(rings[1].angle, 2.0f);
  EXPECT_EQ(rings[0].size, 80.0f);
  EXPECT_EQ(rings[1].size, 96.0f);
  EXPECT_EQ(rings[1].colour.r, 1.0f);
  EXPECT_EQ(rings[2].angle, -4.0f);
  EXPECT_NEAR(rings[3].colour.r, 0.9025f, 1e-5f);
  EXPECT_NEAR(rings[3].colour.b, 0.3f * 0.9025f, 1e-5f);
}

// Builds a slash from its three fields: 4 is the angle on the circle in degrees, 8 the ticks to
// wait and 12 the circle's radius. Owner and blade are left for the caller to set.
Fx slash(float angle, std::int32_t delay, float radius, std::int32_t life) {
  Fx fx = make_fx(FxKind::TwistingSlash, life, {0.0f, 0.0f, 0.0f});
  fx.part.set_f32(4, angle).set_i32(8, delay).set_f32(12, radius);
  return fx;
}

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped;
// 1 means the two unit quaternions turn alike.
float quat_match(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)); }

// The life of 2 is shorter than the delay of 3 on purpose: the life goes 1, 0, -1 during the wait,
// yet the slash must still act on its fourth tick before it ends.
TEST(SlashKind, WaitsOutItsDelayThenCirclesTheOwnerSpinningFaster) {
  KindBench bench;
  const engine::Entity blade = bench.world.spawn(engine::Transform{});
  Fx fx = slash(0.0f, 3, 100.0f, 2);
  fx.owner = bench.world.spawn(engine::Transform::from_xyz(0.0f, 0.0f, 0.0f));
  fx.second = blade;
  for (int i = 0; i < 3; ++i) {
    // One step of the generator per waiting tick is the tick's own draw, so a waiting slash takes
    // none itself.
    const std::uint32_t state = shared_rng_state();
    const FxPass pass = bench.tick(fx);
    EXPECT_TRUE(pass.hold);
    EXPECT_EQ(shared_rng_state(), xorshift32(state));
  }
  EXPECT_LT(fx.life, 0);  // its life ran out while it waited
  EXPECT_TRUE(bench.scene().sprites.empty());
  EXPECT_TRUE(bench.scene().joints.empty());
  EXPECT_EQ(fx.part.f32(4), 0.0f);

  // Fourth tick (k = 1): on the circle at angle 0, the blade turned by 0 - 30 degrees.
  FxPass pass = bench.tick(fx);
  EXPECT_FALSE(pass.hold);
  EXPECT_TRUE(pass.end);
  EXPECT_NEAR(fx.pos.x, 100.0f, 1e-4f);
  EXPECT_NEAR(fx.pos.y, 0.0f, 1e-4f);
  const engine::Transform* t = bench.world.get<engine::Transform>(blade);
  EXPECT_NEAR(t->translation.x, 100.0f, 1e-4f);
  EXPECT_EQ(t->translation.z, 100.0f);
  // The right-hand factor acts first: the blade is laid over by 90 degrees about Y and only then
  // turned about Z. Swapping the factors would give another pose.
  const glm::quat lying = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 0, 1)) *
                          glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(quat_match(t->rotation, lying), 1.0f, 1e-5f);
  // The angle moves on by -18 only after it has been used, so this tick was placed at 0 and the
  // next is placed at -18.
  EXPECT_EQ(fx.part.f32(4), -18.0f);

  // Next tick (k = 2): 18 degrees further round, spun by -18 - 90.
  bench.tick(fx);
  EXPECT_NEAR(fx.pos.x, 100.0f * std::cos(glm::radians(-18.0f)), 1e-3f);
  EXPECT_NEAR(fx.pos.y, 100.0f * std::sin(glm::radians(-18.0f)), 1e-3f);
  const glm::quat spun = glm::angleAxis(glm::radians(-108.0f), glm::vec3(0, 0, 1)) *
                         glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(quat_match(bench.world.get<engine::Transform>(blade)->rotation, spun), 1.0f, 1e-5f);
  // The delay and radius stay as they were set, so field 8 can't be read as the ticks still to
  // wait.
  EXPECT_EQ(fx.part.i32(8), 3);
  EXPECT_EQ(fx.part.f32(12), 100.0f);
}

// Ribbons and the ground light must not depend on room in the sprite list, so the same checks run
// with that list empty and filled to its limit. With no delay, the slash acts on the first tick:
// angle 90 and radius 150 put it at y = 1000 + 150, at the owner's height.
TEST(SlashKind, ThrowsFourSparkRibbonsATickEvenWithAFullSpriteList) {
  for (const bool full : {false, true}) {
    KindBench bench;
    if (full) bench.scene().sprites.resize(kMostSprites);
    Fx fx = slash(90.0f, 0, 150.0f, 10);
    fx.owner = bench.world.spawn(engine::Transform::from_xyz(1000.0f, 1000.0f, 50.0f));
    bench.tick(fx);
    EXPECT_NEAR(fx.pos.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(fx.pos.y, 1150.0f, 1e-3f);
    EXPECT_EQ(fx.pos.z, 50.0f);
    const auto& joints = bench.scene().joints;
    ASSERT_EQ(joints.size(), 4u);
    for (const Joint& j : joints) {
      EXPECT_EQ(j.kind, JointKind::Straight);
      EXPECT_GE(j.life, 8);
      EXPECT_LE(j.life, 14);
      EXPECT_GE(j.speed, 6.0f);
      EXPECT_LT(j.speed, 25.0f);
      EXPECT_LE(std::abs(j.head.x - fx.pos.x), 10.0f);
      EXPECT_EQ(j.head.z, fx.pos.z);
      EXPECT_NEAR(glm::length(j.direction), 1.0f, 1e-4f);
      // Thrown sideways off the blade: within 60 degrees of the outward axis at 90 + 0..29 degrees.
      EXPECT_GT(j.direction.y, 0.3f);
    }
    // Checked before the full case is skipped, because the light is due in both runs; the sprite
    // checks below need a list that started empty.
    ASSERT_EQ(bench.scene().ground_lights.size(), 1u);
    if (full) continue;
    // The flare is the last sprite the tick adds, which is why back() finds it.
    const Sprite& flare = bench.scene().sprites.back();
    EXPECT_EQ(flare.texture, "Effect/flare01.OZJ");
    EXPECT_EQ(flare.pos, fx.pos + glm::vec3(0.0f, 0.0f, 20.0f));
    for (const Sprite& s : bench.scene().sprites)
      if (s.texture == "Effect/Spark02.OZJ") EXPECT_TRUE(s.bounce);
  }
}

// With no owner to read, the centre is the effect's own position, which the previous tick has
// already moved. The circle therefore wanders: x goes 500, 600, then 600 + 95.1 = 695.1, while y
// goes from 500 to 469.1 and the height stays at 10.
TEST(SlashKind, WithoutItsOwnerItCirclesItsOwnLastPlace) {
  KindBench bench;
  Fx fx = slash(0.0f, 0, 100.0f, 10);
  fx.pos = {500.0f, 500.0f, 10.0f};
  fx.owner = engine::Entity{12345, 7};  // never existed
  bench.tick(fx);
  EXPECT_NEAR(fx.pos.x, 600.0f, 1e-3f);
  bench.tick(fx);
  EXPECT_NEAR(fx.pos.x, 600.0f + 100.0f * std::cos(glm::radians(-18.0f)), 1e-3f);
  EXPECT_NEAR(fx.pos.y, 500.0f + 100.0f * std::sin(glm::radians(-18.0f)), 1e-3f);
  EXPECT_EQ(fx.pos.z, 10.0f);
}

// Here the real animator runs the step, so its own handling of the effect and the blade is covered
// as well. With a delay of 2, two frames leave the blade at the origin and the third places it at
// y = 400 + 100 and z = 30 + 100.
TEST(SlashKind, ThroughTheAnimatorItWaitsThenPlacesItsOwnBladeAboveTheCircle) {
  KindBench bench;
  bench.world.insert_resource(Buffs{});
  bench.world.insert_resource(Clock{0.0f, 1, 0});
  const engine::Entity owner = bench.world.spawn(engine::Transform::from_xyz(300.0f, 400.0f, 30.0f));
  const engine::Entity blade = bench.world.spawn(engine::Transform{});
  Fx fx = slash(90.0f, 2, 100.0f, 12);
  fx.owner = owner;
  fx.second = blade;
  const engine::Entity e = bench.world.spawn(fx, engine::Transform::from_translation(fx.pos));
  // The unary plus turns the captureless lambda into a plain function pointer.
  const auto frame = [&] { bench.world.run_system(+[](engine::World& w) { animate_effects_with(w, &kind_step); }); };
  frame();
  frame();
  EXPECT_TRUE(bench.world.alive(e));
  EXPECT_TRUE(bench.scene().joints.empty());
  EXPECT_EQ(bench.world.get<engine::Transform>(blade)->translation, glm::vec3(0.0f));
  frame();
  EXPECT_EQ(bench.scene().joints.size(), 4u);
  const glm::vec3 placed = bench.world.get<engine::Transform>(blade)->translation;
  EXPECT_NEAR(placed.x, 300.0f, 1e-3f);
  EXPECT_NEAR(placed.y, 500.0f, 1e-3f);
  EXPECT_EQ(placed.z, 130.0f) << "the animator leaves the blade where the step put it";
  // The world holds its own copy of the effect, so the advanced angle, 90 - 18 = 72, is read from
  // the entity and not from the local value.
  EXPECT_EQ(bench.world.get<Fx>(e)->part.f32(4), 72.0f);
}

}  // namespace
}  // namespace orv::effects::kind_bench
