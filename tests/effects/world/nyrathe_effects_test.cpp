// Nyrathe's acts: the storm's column and stones, the rain's four waves, the bursting's phases, the
// boss points with their fallbacks, and the message read by the system.
#include "assets/cache.hpp"
#include "effects/draws.hpp"
#include "effects/effects_plugin.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects/world/nyrathe_effects.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "fixtures/bmd_writer.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "siege_war/nyrathe_fx.hpp"
#include "world/components.hpp"
#include "world/world_state.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace orv::effects {
namespace {

using effects_test::expect_vec;
using siege_war::NyratheFx;

// Steps Nyrathe's acts by hand and checks what each adds to the world and the scene. An act
// message either does its work at once, as the storm does, or starts a schedule in NyratheState
// that later ticks play out, as the stone rain and the bursting do. NyratheRig calls the act and
// tick functions directly with chosen tick numbers; the system tests go through real messages and
// the clock instead. Positions are measured from the hero, or from the boss object and its bones
// when one is found.
constexpr glm::vec3 kNyratheHero{10000.0f, 12000.0f, 400.0f};

// The state lives as long as the rig, so a schedule begun by act() carries on through later tick()
// calls. Nothing here ages or removes effects, blast points or joints, so their counts only grow
// and a difference between two counts is exactly what one tick added.
struct NyratheRig {
  engine::World world;
  NyratheState state;
  NyratheBoss boss;

  NyratheRig() {
    world.insert_resource(Scene{});
    world.add_message<NyratheFx>();
    // A fixed seed makes the scattered positions and the chance-driven explosions come out the
    // same on every run.
    shared_rng_reset(0xABCDEF01u);
    // Only the hero's position is filled in, so boss points use the fallback for a missing boss.
    boss.hero = kNyratheHero;
  }
  Scene& scene() { return world.resource_mut<Scene>(); }
  void act(NyratheFx a, std::uint32_t now) {
    // The context is built for one call with no asset stores, so the acts run here without loaded
    // models.
    FxContext ctx = fx_context(world, nullptr);
    run_nyrathe_act(ctx, state, boss, a, now);
    world.flush();
  }
  void tick(std::uint32_t t) {
    FxContext ctx = fx_context(world, nullptr);
    run_nyrathe_tick(ctx, state, boss, t);
    world.flush();
  }
  std::vector<std::pair<engine::Entity, Fx>> effects(FxKind kind) {
    std::vector<std::pair<engine::Entity, Fx>> out;
    // The pairs are copies, so they can still be read after the world has changed.
    for (auto [e, fx] : world.query<const Fx>())
      if (fx.kind() == kind) out.emplace_back(e, fx);
    return out;
  }
};

TEST(NyratheStorm, RaisesAColumnAtTheBossAndDropsAHundredStonesBelowTheHero) {
  NyratheRig rig;  // no boss object: the column stands 1500 units north of the hero
  rig.act(NyratheFx::Storm, 10);

  const auto columns = rig.effects(FxKind::LightningField);
  ASSERT_EQ(columns.size(), 1u);
  const Fx& column = columns[0].second;
  expect_vec(column.pos, kNyratheHero + glm::vec3(0.0f, 1500.0f, 0.0f));
  EXPECT_EQ(column.life, 50);
  // The part's values are addressed by byte: the vector at 4 fills 12 bytes, which is why the next
  // float is read at 16.
  expect_vec(column.part.vec3(4), kNyratheHero);
  EXPECT_EQ(column.part.f32(16), 1.0f);

  const auto stones = rig.effects(FxKind::Particle);
  ASSERT_EQ(stones.size(), 100u);
  for (const auto& [e, fx] : stones) {
    EXPECT_EQ(fx.part.sub(), 2) << "the stones drift and float";
    // Stones stand on a grid of 90 units around the hero, from cell -10 to cell 9, or -900 to 810
    // units on each axis. A stone at x 9100 is 900 west of the hero and gives exactly -10.
    const float cx = (fx.pos.x - kNyratheHero.x) / 90.0f;
    const float cy = (fx.pos.y - kNyratheHero.y) / 90.0f;
    EXPECT_NEAR(cx, std::round(cx), 1e-3f);
    EXPECT_NEAR(cy, std::round(cy), 1e-3f);
    EXPECT_GE(cx, -10.0f);
    EXPECT_LE(cx, 9.0f);
    EXPECT_GE(cy, -10.0f);
    EXPECT_LE(cy, 9.0f);
    // Depth comes in steps of 100 from 500 to 900, so a stone has one of five heights, all of them
    // below the hero.
    const float below = kNyratheHero.z - fx.pos.z;
    EXPECT_GE(below, 500.0f);
    EXPECT_LE(below, 900.0f);
    EXPECT_NEAR(std::fmod(below, 100.0f), 0.0f, 1e-3f);
  }
  // The storm is finished within its act and leaves no schedule for later ticks.
  EXPECT_FALSE(rig.state.rain.active);
  EXPECT_FALSE(rig.state.burst.active);
}

TEST(NyratheStoneRain, FallsInFourWavesOfTenTwentyFiveTicksApartAndRestartsOnANewMessage) {
  NyratheRig rig;
  const std::uint32_t t0 = 1000;
  rig.act(NyratheFx::StoneRain, t0);
  std::map<std::uint32_t, std::size_t> waves;  // tick -> effects added
  std::size_t seen = 0;
  // Starting three ticks early shows that no wave falls before the start. Ticks are unsigned, so
  // 997 - 1000 wraps to a huge number and must not be taken for a long elapsed time.
  for (std::uint32_t t = t0 - 3; t < t0 + 150; ++t) {
    rig.tick(t);
    const std::size_t now = rig.effects(FxKind::FallingRock).size();
    if (now != seen) waves[t] = now - seen;
    seen = now;
  }
  const std::map<std::uint32_t, std::size_t> want{{t0, 20}, {t0 + 25, 20}, {t0 + 50, 20}, {t0 + 75, 20}};
  EXPECT_EQ(waves, want) << "ten stones and ten blue fires a wave";
  EXPECT_FALSE(rig.state.rain.active);

  // A rain restarted in its second wave runs four full waves from the new tick.
  NyratheRig again;
  again.act(NyratheFx::StoneRain, 0);
  // Tick 0 is never stepped, yet the first wave still falls, only late; the second has fallen by
  // tick 30.
  for (std::uint32_t t = 1; t <= 30; ++t) again.tick(t);
  again.act(NyratheFx::StoneRain, 40);
  // Ticks 31 to 39 come before the new start of 40 and add nothing. The old rain's two remaining
  // waves are dropped, and the new one falls four times, so the total is 6 * 20 = 120.
  for (std::uint32_t t = 31; t <= 200; ++t) again.tick(t);
  EXPECT_EQ(again.effects(FxKind::FallingRock).size(), 6u * 20u) << "two waves of the first rain, four of the second";
}

TEST(NyratheStoneRain, EachStoneFallsWithItsSmokeTrailAndItsFireBesideIt) {
  NyratheRig rig;
  rig.act(NyratheFx::StoneRain, 5);
  rig.tick(5);
  const auto rocks = rig.effects(FxKind::FallingRock);
  ASSERT_EQ(rocks.size(), 20u);
  // Ten joints for twenty rocks: the fires share the FallingRock kind with the stones but have no
  // trail, and sub() tells the two apart.
  ASSERT_EQ(rig.scene().joints.size(), 10u);
  std::size_t trailed = 0;
  for (const auto& [e, fx] : rocks) {
    EXPECT_EQ(fx.life, 40);
    const Fall* fall = rig.world.get<Fall>(e);
    ASSERT_NE(fall, nullptr);
    expect_vec(fall->v, {0.0f, 0.0f, -60.0f});
    const Trail* trail = rig.world.get<Trail>(e);
    EXPECT_EQ(trail != nullptr, fx.part.sub() == 0) << "only the stone drags a smoke trail";
    if (!trail) continue;
    ++trailed;
    // A trail refers to its joint by id rather than by position in the list, so the joint has to
    // be searched for.
    const auto joint = std::ranges::find(rig.scene().joints, trail->joint, &Joint::id);
    ASSERT_NE(joint, rig.scene().joints.end());
    EXPECT_EQ(joint->kind, JointKind::Driven);
    expect_vec(joint->head, fx.pos);
    EXPECT_EQ(joint->life, 2);
    EXPECT_EQ(joint->width, 100.0f);
    EXPECT_EQ(joint->max_points, 10u);
    EXPECT_EQ(joint->texture, "Effect/smoke01.OZJ");
    // The stones start in a band east of the hero and 300 to 1200 units above it.
    EXPECT_GE(fx.pos.x - kNyratheHero.x, -300.0f);
    EXPECT_LE(fx.pos.x - kNyratheHero.x, 1220.0f);
    EXPECT_GE(fx.pos.z - kNyratheHero.z, 300.0f);
    EXPECT_LE(fx.pos.z - kNyratheHero.z, 1200.0f);
  }
  EXPECT_EQ(trailed, 10u);
}

TEST(NyratheBursting, ExplodesShattersAndEndsOnItsSchedule) {
  NyratheRig rig;
  const std::uint32_t start = 500;
  rig.act(NyratheFx::BattleEnd, start);
  std::vector<std::size_t> blasts;  // per e, blast points added
  std::map<std::uint32_t, std::size_t> shards;
  for (std::uint32_t e = 0; e <= 150; ++e) {
    // Both counts are taken before the tick, so the differences belong to this value of e alone.
    const std::size_t before = rig.scene().blast_points.size();
    const std::size_t shards_before = rig.effects(FxKind::PulsingModel).size();
    rig.tick(start + e);
    blasts.push_back(rig.scene().blast_points.size() - before);
    if (const std::size_t n = rig.effects(FxKind::PulsingModel).size() - shards_before) shards[e] = n;
  }
  std::size_t early = 0;
  for (std::uint32_t e = 0; e < 30; ++e) {
    // A tick in the opening phase explodes completely or not at all: three blast points or none.
    EXPECT_TRUE(blasts[e] == 0 || blasts[e] == 3) << "e " << e;
    early += blasts[e] != 0;
  }
  EXPECT_LT(early, 30u) << "a fifth of the first ticks explode, not all";
  for (std::uint32_t e = 30; e < 60; ++e) EXPECT_EQ(blasts[e], 0u) << "e " << e;
  // Dense phases explode on every tick, from 60 to 89 and again from 120 to 149, which makes 60 *
  // 3 = 180 blast points in all.
  for (std::uint32_t e = 60; e < 90; ++e) EXPECT_EQ(blasts[e], 3u) << "e " << e;
  for (std::uint32_t e = 90; e < 120; ++e) EXPECT_EQ(blasts[e], 0u) << "e " << e;
  for (std::uint32_t e = 120; e < 150; ++e) EXPECT_EQ(blasts[e], 3u) << "e " << e;
  // Tick 150 is the first past the end: it adds nothing, and the burst is no longer active
  // afterwards.
  EXPECT_EQ(blasts[150], 0u);
  // Shards come only on the first tick of each quiet phase, at 30 and at 90, three at a time.
  EXPECT_EQ(shards, (std::map<std::uint32_t, std::size_t>{{30, 3}, {90, 3}}));
  EXPECT_FALSE(rig.state.burst.active);
  for (const auto& [e, fx] : rig.effects(FxKind::PulsingModel)) {
    EXPECT_EQ(fx.life, 40);
    EXPECT_EQ(fx.part.f32(4), 1.0f);
    EXPECT_EQ(fx.part.f32(8), 1.0f);
  }
}

TEST(NyratheBursting, AFullSpriteListKeepsTheBlastPointButDropsTheSprite) {
  // With one place left, only the first of the tick's six sprites fits; with none left, all six
  // are dropped. The three blast points are added either way, because they do not depend on room
  // in the sprite list.
  for (const std::size_t held : {kMostSprites - 1, kMostSprites}) {
    NyratheRig rig;
    rig.act(NyratheFx::BattleEnd, 0);
    rig.scene().sprites.assign(held, Sprite{});
    rig.tick(60);  // a dense phase: three explosion-and-smoke pairs
    EXPECT_EQ(rig.scene().blast_points.size(), 3u);
    const auto& sprites = rig.scene().sprites;
    EXPECT_EQ(sprites.size(), kMostSprites);
    if (held < kMostSprites)
      EXPECT_EQ(sprites.back().texture, "Effect/Explotion01.OZJ") << "the first explosion takes the last place";
  }
}

// A boss model of `bones` root bones, bone b standing at (10 b, 0, 0).
orv::fixtures::FxModel nyrathe_boss_model(std::size_t bones) {
  orv::fixtures::FxModel model;
  // The single action has one key, and each bone below supplies just that one, so the skeleton has
  // a single pose and its bone positions are fixed.
  model.actions = {{1, false, {}}};
  for (std::size_t b = 0; b < bones; ++b) {
    orv::fixtures::FxBone bone;
    bone.keys = {{orv::fixtures::FxKey{glm::vec3(10.0f * static_cast<float>(b), 0.0f, 0.0f), glm::vec3(0.0f)}}};
    model.bones.push_back(bone);
  }
  return model;
}

TEST(NyratheBoss, PointsFollowTheSkeletonAndFallBackWhereItIsShortOrMissing) {
  effects_test::DataFolder files;
  // Twenty-three bones are numbered 0 to 22, so bones 11 and 21 exist while 24 and 34 do not.
  files.model("Object40/Object01.bmd", nyrathe_boss_model(23));
  engine::World world;
  const engine::Transform placed{{5000.0f, 6000.0f, 100.0f},
                                 glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)), glm::vec3(2.0f)};

  // No boss object yet: 1500 units north of the hero, whatever the bone.
  NyratheBoss none = find_nyrathe_boss(world, kNyratheHero);
  // The offset passed in is ignored when there is no boss; only the point north of the hero comes
  // back.
  expect_vec(nyrathe_boss_point(none, 11, {0.0f, -100.0f, 0.0f}), kNyratheHero + glm::vec3(0.0f, 1500.0f, 0.0f));

  world::MapObject tree;
  tree.type = 3;
  // An object of another type is spawned first, so picking whichever map object comes first would
  // find the tree.
  world.spawn(engine::Transform::from_translation({1.0f, 2.0f, 3.0f}), tree);
  world.spawn(placed, world::MapObject{});  // type 0: the boss

  // The boss without the model cache: its position for every bone.
  NyratheBoss uncached = find_nyrathe_boss(world, kNyratheHero);
  expect_vec(nyrathe_boss_point(uncached, 11, glm::vec3(0.0f)), placed.translation);

  // The cache goes in only after the uncached lookup, and the boss is then looked up again,
  // because the bones are gathered by find_nyrathe_boss.
  world.insert_resource(assets::Cache{});
  NyratheBoss boss = find_nyrathe_boss(world, kNyratheHero);
  ASSERT_EQ(boss.bones.size(), 23u);
  // Bone 11 stands at (110, 0, 0): scaled by 2 and turned a quarter about z, (0, 220, 0) away.
  expect_vec(nyrathe_boss_point(boss, 11, {0.0f, -100.0f, 0.0f}), placed.translation + glm::vec3(200.0f, 220.0f, 0.0f),
             0.01f);
  expect_vec(nyrathe_boss_point(boss, 21, glm::vec3(0.0f)), placed.translation + glm::vec3(0.0f, 420.0f, 0.0f), 0.01f);
  // Past the last bone the result is the boss's plain position, with the offset left out.
  expect_vec(nyrathe_boss_point(boss, 24, {0.0f, -100.0f, 0.0f}), placed.translation);  // bone 24 needs 25 bones
  expect_vec(nyrathe_boss_point(boss, 34, glm::vec3(0.0f)), placed.translation);
}

TEST(NyratheSystem, ReadsEachActOnceAndRainsInTheFrameOfTheMessage) {
  engine::World world;
  world.insert_resource(Scene{});
  world.add_message<NyratheFx>();
  // Two ticks are due and the count stands at 300, which sets when the later waves fall.
  world.insert_resource(Clock{0.0f, 2, 300});
  world.spawn(engine::Transform::from_translation(kNyratheHero), player::Player{});
  world.write(NyratheFx::StoneRain);
  world.run_system(nyrathe_effects);
  world.flush();
  EXPECT_EQ(world.count<Fx>(), 20u) << "the first wave falls at once";

  // With no tick due the count stays at 300, so a second wave here could only come from reading
  // the message again.
  world.resource_mut<Clock>() = Clock{0.0f, 0, 300};
  world.run_system(nyrathe_effects);
  world.flush();
  EXPECT_EQ(world.count<Fx>(), 20u) << "the message was read once, and no tick was due";
  // The count of 325 is 25 ticks after the start, the spacing between waves. The rain carries over
  // from one run of the system to the next.
  world.resource_mut<Clock>() = Clock{0.0f, 5, 325};
  world.run_system(nyrathe_effects);
  world.flush();
  EXPECT_EQ(world.count<Fx>(), 40u) << "the second wave at tick 325";
}

// In the plugin the acts are read after the clock and before the animator: the first wave's stones
// are stepped in the frame of the message.
TEST(NyratheSystem, TheFirstWaveIsSteppedInTheFrameOfItsMessage) {
  engine::App app;
  // A step of 0.04 seconds is one effect tick at 25 a second, so each update moves the effects on
  // by one tick.
  app.world().insert_resource(engine::TimeUpdateStrategy{0.04});
  screen::init_screen_state(app);
  app.add_message<world::MapSwitched>();
  app.add_plugins(EffectsPlugin{});
  screen::set_next_screen(app.world(), screen::Screen::World);
  app.world().spawn(engine::Transform::from_translation(kNyratheHero), player::Player{});
  // This update comes before the message so that the change to the World screen is made first.
  app.update();
  app.world().write(NyratheFx::StoneRain);
  app.update();
  std::size_t stones = 0;
  for (auto [e, fx] : app.world().query<const Fx>()) {
    ASSERT_EQ(fx.kind(), FxKind::FallingRock);
    // An age of 1 depends on system order: were the acts read after the animator, the stones would
    // still be at age 0 here.
    EXPECT_EQ(fx.age, 1) << "stepped once, in this frame";
    ++stones;
  }
  EXPECT_EQ(stones, 20u);
}

}  // namespace
}  // namespace orv::effects
