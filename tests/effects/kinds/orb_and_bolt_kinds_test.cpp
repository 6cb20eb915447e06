// Orbs, particles, smoking debris, smoke bolts, meteors, falling rocks and sky fireballs, driven
// tick by tick.
#include "kind_bench.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace orv::effects::kind_bench {
namespace {

// Each test makes one effect by hand, ticks it on a bench and checks what it leaves: sprites,
// ground lights, blast points, spawned effects, sounds, and its own place, speed and life. Random
// sizes and colours are checked by peeking at the coming draws of the shared generator and
// rebuilding the expected value from them. A peek therefore has to stand before the tick it
// predicts, and the index of a draw is its place in the order the effect takes them. The scene
// adds up over the ticks of a bench, so later checks build on earlier counts.
constexpr glm::vec3 kEast{1.0f, 0.0f, 0.0f};

// The owner carries a Transform and nothing else, which is enough for an orb to measure its
// distance to it.
engine::Entity spawn_owner(KindBench& bench, glm::vec3 at) {
  return bench.world.spawn(engine::Transform::from_translation(at));
}

TEST(OrbKinds, ThunderOrbDimsInItsLastTicksAndBurstsNearItsOwner) {
  struct Case {
    std::int32_t life;  // before the tick
    float brightness;
  };
  // Brightness is the life left after the tick over 5, capped at 1: life 5 drops to 4 and gives
  // 0.8, life 2 drops to 1 and gives 0.2, while 6 still gives 5 / 5.
  for (const Case c : {Case{10, 1.0f}, Case{6, 1.0f}, Case{5, 0.8f}, Case{2, 0.2f}}) {
    KindBench bench;
    Fx fx = make_fx(FxKind::ThunderOrb, c.life, {1000.0f, 1000.0f, 50.0f}, kEast);
    // Peeking does not use the draws up, so the tick below takes these same values. Draw 0 goes to
    // the tick itself, and the orb's size and angle use draws 1 and 2.
    const std::vector<float> u = peek_draws(3);
    bench.tick(fx);
    const auto& sprites = bench.scene().sprites;
    ASSERT_EQ(sprites.size(), 2u) << c.life;
    EXPECT_EQ(sprites[0].texture, "Effect/Thunder01.OZJ");
    EXPECT_FLOAT_EQ(sprites[0].size, 0.6f + 0.7f * u[1]);
    EXPECT_FLOAT_EQ(sprites[0].angle, 360.0f * u[2]);
    EXPECT_NEAR(sprites[0].colour.r, c.brightness, 1e-5f) << c.life;
    EXPECT_NEAR(sprites[1].colour.g, c.brightness, 1e-5f);
    ASSERT_EQ(bench.scene().ground_lights.size(), 1u);
    EXPECT_NEAR(bench.scene().ground_lights[0].colour.b, c.brightness, 1e-5f);
    EXPECT_EQ(fx.pos, glm::vec3(1060.0f, 1000.0f, 50.0f));
  }

  // Within 100 units of its owner it bursts in its first tick, and still flies one step.
  KindBench bench;
  Fx fx = make_fx(FxKind::ThunderOrb, 30, {1000.0f, 1000.0f, 50.0f}, kEast);
  // The owner is 50 ahead in x and one step is 60, so the step that follows the burst carries the
  // orb past it to 1060.
  fx.owner = spawn_owner(bench, {1050.0f, 1000.0f, 0.0f});
  const FxPass pass = bench.tick(fx);
  EXPECT_TRUE(pass.end);
  ASSERT_EQ(bench.scene().sprites.size(), 3u);
  EXPECT_NEAR(glm::length(bench.scene().sprites[2].velocity), 50.0f, 1e-3f);
  EXPECT_EQ(fx.pos.x, 1060.0f);
}

TEST(OrbKinds, FireOrbThrowsTwoStonesWhenItReachesItsOwner) {
  KindBench bench;
  Fx fx = make_fx(FxKind::FireOrb, 40, {1000.0f, 1000.0f, 50.0f}, {0.0f, 1.0f, 0.0f});
  // The owner is 400 ahead and the orb covers 50 a tick, so the tick that starts at 1350 is the
  // first one close enough.
  fx.owner = spawn_owner(bench, {1000.0f, 1400.0f, 0.0f});
  const std::vector<float> u = peek_draws(4);
  FxPass pass = bench.tick(fx);
  EXPECT_FALSE(pass.end);
  ASSERT_EQ(bench.scene().sprites.size(), 1u);
  const Sprite& fire = bench.scene().sprites[0];
  EXPECT_EQ(fire.sheet->start, 23);
  EXPECT_FLOAT_EQ(fire.velocity.y, 3.2f + 1.5f * u[1]);
  EXPECT_FLOAT_EQ(fire.size, 1.28f + 0.63f * u[2]);
  EXPECT_FLOAT_EQ(fire.colour.r, 0.7f + 0.3f * u[0]);
  EXPECT_TRUE(bench.spawned().empty());
  EXPECT_EQ(fx.pos.y, 1050.0f);

  // One tick is already done, so seven more make eight, which is just enough: ticks 1 to 7 bring
  // the orb to 1350 and the eighth bursts and moves it to 1400. Stopping on the end flag keeps a
  // finished orb from being ticked again.
  for (int i = 0; i < 7 && !pass.end; ++i) pass = bench.tick(fx);
  EXPECT_TRUE(pass.end);
  EXPECT_EQ(fx.pos.y, 1400.0f);  // reached 1350 (within 100), then one more step
  const auto stones = bench.spawned();
  ASSERT_EQ(stones.size(), 2u);
  for (const Fx& s : stones) {
    EXPECT_EQ(s.kind(), FxKind::Particle);
    EXPECT_EQ(s.part.sub(), 0);
    // The stones start where the orb stood before its last step, so they have to be spawned before
    // the move.
    EXPECT_EQ(s.pos, glm::vec3(1000.0f, 1350.0f, 50.0f));
  }
}

TEST(OrbKinds, ParticlesRiseDriftOrFallAndLoseLifeOnEveryBounce) {
  struct Case {
    std::uint8_t sub;
    float ground;
    float z, vz;
    glm::vec3 pos;      // after one tick
    float vz_after;
    std::int32_t life;  // after one tick (from 20)
  };
  // Height moves by the old vz; then vz gains 0.5 for subs 1 and 2 and loses 3 for sub 0. Touching
  // the ground multiplies the new vz by -0.5 and costs 4 life on top of the tick's 1. For sub 2,
  // 80 + 2 = 82 is under 100, so z becomes 100, vz goes from 2 to 2.5 to -1.25, and life from 20
  // to 19 to 15.
  const std::vector<Case> cases = {
      // rising: only vz moves it, the ground is never tested
      {1, 500.0f, 100.0f, 3.0f, {1000.0f, 1000.0f, 103.0f}, 3.5f, 19},
      // drifting: vel decays, vz grows, lifted to the ground above it
      {2, 100.0f, 80.0f, 2.0f, {1010.0f, 1000.0f, 100.0f}, -1.25f, 15},
      // thrown: reaches the ground with vz -12 and leaves it with 6
      {0, 0.0f, 5.0f, -9.0f, {1010.0f, 1000.0f, 0.0f}, 6.0f, 15},
      // thrown, in the air
      {0, 0.0f, 500.0f, 4.0f, {1010.0f, 1000.0f, 504.0f}, 1.0f, 19},
  };
  for (const Case& c : cases) {
    KindBench bench([&](int, int) { return c.ground; });
    Fx fx = make_fx(FxKind::Particle, 20, {1000.0f, 1000.0f, c.z}, {0.0f, -1.0f, 0.0f}, c.sub);
    fx.vel = {10.0f, 0.0f, 0.0f};
    fx.vz = c.vz;
    bench.tick(fx);
    EXPECT_EQ(fx.pos, c.pos) << int(c.sub) << " " << c.z;
    EXPECT_FLOAT_EQ(fx.vz, c.vz_after) << int(c.sub) << " " << c.z;
    EXPECT_EQ(fx.life, c.life) << int(c.sub) << " " << c.z;
    // The position takes the full 10 before vel shrinks to 0.9 of itself. Sub 1 neither uses vel
    // nor changes it.
    EXPECT_FLOAT_EQ(fx.vel.x, c.sub == 1 ? 10.0f : 9.0f);
  }

  // A bounce that takes the last of its life ends it in that tick.
  KindBench bench([](int, int) { return 0.0f; });
  // The plain tick leaves 3 life and the bounce takes 4 more, giving -1. The end has to be decided
  // after the bounce, and by a test that also catches life below zero.
  Fx fx = make_fx(FxKind::Particle, 4, {1000.0f, 1000.0f, 1.0f});
  fx.vz = -5.0f;
  EXPECT_TRUE(bench.tick(fx).end);
  EXPECT_EQ(fx.life, -1);
}

TEST(OrbKinds, ScorchOnlyDarkensItsFirstFiveTicksThenSmokesUntilAge25) {
  KindBench bench;
  // Life 100 outlasts the whole test, so the end at age 25 comes from the age and not from the
  // life.
  Fx fx = make_fx(FxKind::SmokeScorch, 100, {1000.0f, 1000.0f, 0.0f});
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t before = shared_rng_state();
    bench.tick(fx);
    EXPECT_EQ(shared_rng_state(), xorshift32(before));  // the tick's own draw only
  }
  EXPECT_TRUE(bench.scene().sprites.empty());
  ASSERT_EQ(bench.scene().ground_lights.size(), 4u);
  // A negative colour takes light away from the ground.
  EXPECT_LT(bench.scene().ground_lights[0].colour.r, 0.0f);

  bool ended = false;
  while (!ended) {
    // Draw 1 decides whether there is a puff, draws 2 and 4 place it in x and z, and draw 5 sets
    // its size. A draw of 0.5 for x puts it right at 1000, with 32 of spread to either side.
    const std::vector<float> u = peek_draws(6);
    const std::size_t before = bench.scene().sprites.size();
    ended = bench.tick(fx).end;
    if (u[1] < 0.5f) {
      ASSERT_EQ(bench.scene().sprites.size(), before + 1);
      const Sprite& puff = bench.scene().sprites.back();
      EXPECT_FLOAT_EQ(puff.pos.x, 1000.0f - 32.0f + 64.0f * u[2]);
      EXPECT_FLOAT_EQ(puff.pos.z, 32.0f + 127.0f * u[4]);
      EXPECT_FLOAT_EQ(puff.size, 0.48f + 0.31f * u[5]);
    } else {
      EXPECT_EQ(bench.scene().sprites.size(), before);
    }
  }
  EXPECT_EQ(fx.age, 25);
}

TEST(OrbKinds, SmokingDebrisFallsBouncesAndSometimesSmokes) {
  KindBench bench([](int, int) { return 0.0f; });
  // Sets the generator so that its next draw is below 0.1, the case in which debris smokes;
  // otherwise the sprite expected below would appear only by luck. This has to come before the
  // peek, or u would hold the draws of another state.
  state_where([](const std::vector<float>& u) { return u[0] < 0.1f; }, 1);
  Fx fx = make_fx(FxKind::SmokingDebris, 20, {1000.0f, 1000.0f, 5.0f});
  fx.vz = -9.0f;
  const std::vector<float> u = peek_draws(3);
  bench.tick(fx);
  EXPECT_EQ(fx.pos.z, 0.0f);
  // The same sums as for a thrown particle: -9 - 3 = -12, which the bounce turns into 6, and life
  // 20 loses 1 and then 4.
  EXPECT_FLOAT_EQ(fx.vz, 6.0f);
  EXPECT_EQ(fx.life, 15);
  ASSERT_EQ(bench.scene().sprites.size(), 1u);
  // The puff stands where the debris is after its move and its lift to the ground, not at the old
  // height of 5.
  EXPECT_EQ(bench.scene().sprites[0].pos, fx.pos);
  EXPECT_FLOAT_EQ(bench.scene().sprites[0].size, 0.48f + 0.31f * u[2]);
}

TEST(BoltKinds, SlantMeteorUnderTheGroundBurstsAndStillMoves) {
  KindBench bench([](int, int) { return 200.0f; });
  Fx fx = make_fx(FxKind::SlantMeteor, 40, {1000.0f, 1000.0f, 150.0f});
  const FxPass pass = bench.tick(fx);
  EXPECT_TRUE(pass.end);
  // One step is 17.1 along -x and 47 down, and it is taken even in the tick that ends the meteor.
  EXPECT_NEAR(fx.pos.x, 982.9f, 1e-3f);
  EXPECT_EQ(fx.pos.z, 103.0f);
  const auto stones = bench.spawned();
  ASSERT_EQ(stones.size(), 6u);
  // The stones use the meteor's place before the step, raised from its own 150 to the ground at
  // 200; the blast point stands 80 above that.
  for (const Fx& s : stones) EXPECT_EQ(s.pos, glm::vec3(1000.0f, 1000.0f, 200.0f));
  ASSERT_EQ(bench.scene().blast_points.size(), 1u);
  EXPECT_EQ(bench.scene().blast_points[0], glm::vec3(1000.0f, 1000.0f, 280.0f));
  EXPECT_EQ(bench.sprites_named("Effect/Explotion01.OZJ"), 1u);

  // Above the ground: only its fire, its light and its slant.
  KindBench high([](int, int) { return 0.0f; });
  Fx up = make_fx(FxKind::SlantMeteor, 40, {1000.0f, 1000.0f, 900.0f});
  const std::vector<float> u = peek_draws(4);
  EXPECT_FALSE(high.tick(up).end);
  ASSERT_EQ(high.scene().sprites.size(), 1u);
  EXPECT_FLOAT_EQ(high.scene().sprites[0].size, 1.28f + 0.63f * u[2]);
  EXPECT_FLOAT_EQ(high.scene().sprites[0].colour.r, 0.7f + 0.3f * u[0]);
  EXPECT_TRUE(high.scene().blast_points.empty());
  EXPECT_EQ(up.pos.z, 853.0f);
}

TEST(BoltKinds, FallingRockFallsByItsStepAndLeavesAnImpactOnlyWithSubZero) {
  {
    KindBench bench([](int, int) { return 0.0f; });
    Fx fx = make_fx(FxKind::FallingRock, 40, {1000.0f, 1000.0f, 500.0f});
    // Without a Fall the step is 60 straight down; with one, its v is the whole step for the tick.
    EXPECT_FALSE(bench.tick(fx).end);
    EXPECT_EQ(fx.pos, glm::vec3(1000.0f, 1000.0f, 440.0f));
    bench.fall = Fall{{5.0f, -7.0f, -30.0f}};
    bench.tick(fx);
    EXPECT_EQ(fx.pos, glm::vec3(1005.0f, 993.0f, 410.0f));
    EXPECT_EQ(bench.fall->v, glm::vec3(5.0f, -7.0f, -30.0f));  // a step, not a velocity under gravity
  }
  {
    KindBench bench([](int, int) { return 100.0f; });
    Fx fx = make_fx(FxKind::FallingRock, 40, {1000.0f, 1000.0f, 130.0f}, {0.0f, -1.0f, 0.0f}, 1);
    // The step takes it from 130 to 70, below the ground at 100, so it lands in its first tick.
    EXPECT_TRUE(bench.tick(fx).end);
    EXPECT_TRUE(bench.spawned().empty());
    EXPECT_TRUE(bench.scene().sprites.empty());
    EXPECT_TRUE(bench.scene().blast_points.empty());
    for (const auto& s : bench.world.read<audio::SfxAt>()) ADD_FAILURE() << "a sound: " << s.path;
  }
  {
    // The ground is read under the rock before its move: here 1000, though the ground under
    // its new place is only 500.
    KindBench bench([](int c, int) { return 100.0f * static_cast<float>(c); });
    // The ground function gets cell indices, 100 units to a cell, so x 1000 is cell 10 and x 500
    // is cell 5. The new height, 1050 - 60 = 990, is under the first ground and far above the
    // second, so the rock ends only if the old place was read.
    bench.fall = Fall{{-500.0f, 0.0f, -60.0f}};
    Fx fx = make_fx(FxKind::FallingRock, 40, {1000.0f, 1000.0f, 1050.0f}, {0.0f, -1.0f, 0.0f}, 1);
    EXPECT_TRUE(bench.tick(fx).end);
  }
  KindBench bench([](int, int) { return 100.0f; });
  Fx fx = make_fx(FxKind::FallingRock, 40, {1000.0f, 1000.0f, 130.0f});
  EXPECT_TRUE(bench.tick(fx).end);
  // The impact lies on the ground under the rock, not at the height of 70 that the step reaches.
  const glm::vec3 h{1000.0f, 1000.0f, 100.0f};
  const auto spawned = bench.spawned();
  ASSERT_EQ(spawned.size(), 7u);
  const auto grow = std::find_if(spawned.begin(), spawned.end(), [](const Fx& s) { return s.kind() == FxKind::SteadyGrowModel; });
  ASSERT_NE(grow, spawned.end());
  EXPECT_EQ(grow->life, 12);
  EXPECT_EQ(grow->pos, h);
  EXPECT_FLOAT_EQ(grow->part.f32(4), 0.04f);
  EXPECT_FLOAT_EQ(grow->part.f32(8), 20.0f);
  EXPECT_EQ(std::count_if(spawned.begin(), spawned.end(), [](const Fx& s) { return s.kind() == FxKind::Particle; }), 6);
  EXPECT_EQ(bench.sprites_named("Effect/smoke01.OZJ"), 15u);
  EXPECT_EQ(bench.sprites_named("Effect/Explotion01.OZJ"), 1u);
  EXPECT_EQ(bench.scene().blast_points, std::vector<glm::vec3>{glm::vec3(1000.0f, 1000.0f, 180.0f)});
  std::vector<glm::vec3> sounds;
  for (const auto& s : bench.world.read<audio::SfxAt>()) {
    EXPECT_EQ(s.path, "Sound/eExplosion.wav");
    sounds.push_back(s.at);
  }
  // Comparing the whole list also fixes the count: exactly one sound, at the impact.
  EXPECT_EQ(sounds, std::vector<glm::vec3>{h});
}

TEST(BoltKinds, SkyFireballLandsOnceAndStaysAsAFadingCraterForAtMost24Ticks) {
  struct Case {
    std::int32_t life;  // before the landing tick
    std::int32_t kept;
  };
  // The tick takes its 1 first and the landing then caps what is left at 24: 31 becomes 30 and is
  // cut to 24, while 11 becomes 10 and stays.
  for (const Case c : {Case{31, 24}, Case{11, 10}}) {
    KindBench bench([](int, int) { return 100.0f; });
    Fx fx = make_fx(FxKind::SkyFireball, c.life, {1000.0f, 1000.0f, 170.0f});
    bench.tick(fx);
    EXPECT_EQ(fx.life, c.kept);
    EXPECT_EQ(fx.pos, glm::vec3(1000.0f, 1000.0f, 100.0f));
    // For this kind vz is the mark of having landed, not a speed.
    EXPECT_EQ(fx.vz, 1.0f);
    EXPECT_GE(bench.quake(), -0.8f);
    EXPECT_LT(bench.quake(), 0.0f);
    const auto spawned = bench.spawned();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].kind(), FxKind::FlareScorch);
    EXPECT_EQ(spawned[0].life, 35);
    EXPECT_EQ(spawned[0].pos, fx.pos);
    EXPECT_EQ(bench.sprites_named("Effect/smoke01.OZJ"), 5u);

    // From now on a crater: no fire, no landing again, light and mark fading with its life.
    const std::size_t sprites = bench.scene().sprites.size();
    bench.tick(fx);
    EXPECT_EQ(bench.scene().sprites.size(), sprites);
    EXPECT_EQ(bench.spawned().size(), 1u);
    // The crater's tick takes 1 life before the fade is worked out: 24 gives 23 / 24, and 10 gives
    // 9 / 24 = 0.375.
    const float l = static_cast<float>(c.kept - 1) / 24.0f;
    EXPECT_FLOAT_EQ(bench.scene().ground_lights.back().colour.r, l);
    // One ring after two ticks means that the landing tick itself draws no mark.
    ASSERT_EQ(bench.scene().rings.size(), 1u);
    EXPECT_EQ(bench.scene().rings[0].texture, "Effect/cratered.OZT");
    EXPECT_EQ(bench.scene().rings[0].size, 150.0f);
    EXPECT_FLOAT_EQ(bench.scene().rings[0].colour.g, l);
  }

  // Flying high it goes 60 along its direction; spawned as a crater it never lands.
  KindBench bench([](int, int) { return 0.0f; });
  Fx flying = make_fx(FxKind::SkyFireball, 40, {1000.0f, 1000.0f, 900.0f}, {0.0f, 0.0f, -1.0f});
  bench.tick(flying);
  EXPECT_EQ(flying.pos.z, 840.0f);
  EXPECT_EQ(bench.sprites_named("Effect/Fire01.OZJ"), 2u);
  Fx crater = make_fx(FxKind::SkyFireball, 40, {1000.0f, 1000.0f, 900.0f});
  // A vz of 2 makes it a crater just as 1 does, and it hangs at 900 instead of moving.
  crater.vz = 2.0f;
  bench.tick(crater);
  EXPECT_EQ(crater.pos.z, 900.0f);
  EXPECT_TRUE(bench.spawned().empty());
}

TEST(BoltKinds, SmokeBoltFliesSixtyATickAndLightsTheGroundBlue) {
  KindBench bench;
  Fx fx = make_fx(FxKind::SmokeBolt, 20, {1000.0f, 1000.0f, 100.0f}, kEast);
  const std::vector<float> u = peek_draws(1);
  bench.tick(fx);
  EXPECT_EQ(fx.pos.x, 1060.0f);
  EXPECT_EQ(bench.scene().sprites.size(), 4u);
  ASSERT_EQ(bench.scene().ground_lights.size(), 1u);
  const GroundLightRec& light = bench.scene().ground_lights[0];
  EXPECT_FLOAT_EQ(light.colour.b, 0.7f + 0.3f * u[0]);
  EXPECT_FLOAT_EQ(light.colour.r, 0.3f * light.colour.b);
  // The light is laid before the move, at 1000, while the bolt ends the tick at 1060.
  EXPECT_EQ(light.x, 1000.0f);
  EXPECT_EQ(light.range, 3.0f);
}

TEST(OrbKinds, AFullSpriteListDropsTheSpritesButNotTheirDraws) {
  std::uint32_t after[2];
  // The first run has room for the orb's sprite and the second has none. The generator is shared,
  // so if a full list skipped draws, the random values that follow would depend on how many
  // sprites are alive.
  for (int full = 0; full < 2; ++full) {
    KindBench bench;
    if (full) bench.scene().sprites.resize(kMostSprites);
    Fx fx = make_fx(FxKind::FireOrb, 10, {1000.0f, 1000.0f, 0.0f}, kEast);
    bench.tick(fx);
    EXPECT_EQ(bench.scene().sprites.size(), full ? kMostSprites : 1u);
    EXPECT_EQ(bench.scene().ground_lights.size(), 1u);
    after[full] = shared_rng_state();
  }
  EXPECT_EQ(after[0], after[1]);
}

}  // namespace
}  // namespace orv::effects::kind_bench
