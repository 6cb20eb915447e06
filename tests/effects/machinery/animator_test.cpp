// The animator frame: ticks, the tick's look at owner and ground, the end of an effect, the
// placement of its visual, the state-57 set and the explosion sounds.
#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

// What the test step saw, tick by tick.
struct Seen {
  engine::Entity self;
  FxPass pass;
  std::int32_t age = 0;
  std::uint32_t tick = 0;
};
// A kind's step is a plain function pointer and can't carry state, so the log and the hold limit
// are globals. Building an AnimatorWorld clears both.
std::vector<Seen> g_seen;
// Set by a test: the step holds the effect (a start delay) while its age is below this.
std::int32_t g_hold_until = 0;

void recording_step(FxFrame& frame, FxStep& step) {
  // The hold is set before the pass is copied into the log, and the animator reads it from the
  // same step once this function returns.
  if (step.fx.age < g_hold_until) step.pass.hold = true;
  g_seen.push_back({step.self, step.pass, step.fx.age, frame.ctx.scene.current_tick});
  // The move of 10 per step lets the tests read from a visual's x how many steps had run when it
  // was placed.
  step.fx.pos.x += 10.0f;
}
// Whatever the kind, its step is the recording one, so differences between kinds in these tests
// come from the animator and not from their steps.
KindStep every_kind_records(std::uint8_t) { return &recording_step; }

struct AnimatorWorld {
  engine::World world;
  AnimatorWorld() {
    world.insert_resource(Scene{});
    world.insert_resource(Quake{});
    world.insert_resource(Buffs{});
    world.insert_resource(Clock{0.0f, 1, 10});
    world.add_message<audio::SfxAt>();
    world::TerrainMap map;
    map.terrain.heights.resize(256 * 256);
    // A height equal to its own index makes a corner value tell which grid cell it was read from.
    for (std::size_t i = 0; i < map.terrain.heights.size(); ++i) map.terrain.heights[i] = static_cast<float>(i);
    world.insert_resource(std::move(map));
    g_seen.clear();
    g_hold_until = 0;
    shared_rng_reset();
  }
  engine::Entity effect(FxKind kind, std::int32_t life, glm::vec3 pos, std::optional<engine::Entity> owner = {},
                        std::optional<engine::Entity> second = {}) {
    Fx fx;
    fx.part = KindPart::of(kind);
    fx.life = life;
    fx.pos = pos;
    fx.owner = owner;
    fx.second = second;
    return world.spawn(fx, engine::Transform::from_translation(pos));
  }
  void frame(std::uint32_t ticks) {
    Clock& clock = world.resource_mut<Clock>();
    clock.ticks_due = ticks;
    // The count is raised for the whole frame before the system runs, so the animator has to work
    // back to the number of the first tick: from 10, a frame of 3 gives a count of 13 and ticks
    // 11, 12 and 13.
    clock.tick_count += ticks;
    world.run_system(+[](engine::World& w) { animate_effects_with(w, &every_kind_records); });
  }
};

TEST(Animator, AgesEveryEffectOncePerTickAndStampsTheTicks) {
  AnimatorWorld w;
  const engine::Entity e = w.effect(FxKind::Particle, 50, {0, 0, 0});
  w.frame(3);
  const Fx& fx = *w.world.get<Fx>(e);
  EXPECT_EQ(fx.age, 3);
  EXPECT_EQ(fx.life, 47);
  ASSERT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(g_seen[0].tick, 11u);
  EXPECT_EQ(g_seen[2].tick, 13u);
  // The pass holds the life after this tick's decrement: 50 - 3 = 47.
  EXPECT_EQ(g_seen[2].pass.life, 47);
  // One draw per effect and tick, before its step.
  shared_rng_reset();
  fx_rand_next();
  // The recording step draws nothing, so the first draw after a reset is the one the animator
  // handed to the first tick.
  EXPECT_EQ(g_seen[0].pass.draw, shared_rng_state());
  // A frame with no tick due leaves the age alone.
  w.frame(0);
  EXPECT_EQ(w.world.get<Fx>(e)->age, 3);
}

TEST(Animator, AnEffectOfLifeOneRunsOnceAndGoesWithItsVisual) {
  AnimatorWorld w;
  const engine::Entity visual = w.world.spawn(engine::Transform{});
  const engine::Entity e = w.effect(FxKind::Particle, 1, {0, 0, 0}, std::nullopt, visual);
  w.frame(3);
  // The frame has three ticks, but the effect ends in the first, so the other two must skip it.
  // Its last step still runs, with life 0 and the end already flagged.
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].pass.life, 0);
  EXPECT_TRUE(g_seen[0].pass.end);
  EXPECT_FALSE(w.world.alive(e));
  EXPECT_FALSE(w.world.alive(visual));
}

TEST(Animator, KindsThatDecideTheirOwnEndAreNotEndedByTheirLife) {
  // The life of 1 is used up in the first tick. The second recorded step shows that these kinds go
  // on being stepped past it, not merely left in the world.
  for (const FxKind kind : {FxKind::FallingRock, FxKind::MarkerRing, FxKind::ScreamStrike, FxKind::SpiritRing,
                            FxKind::Xelvorn}) {
    AnimatorWorld w;
    const engine::Entity e = w.effect(kind, 1, {0, 0, 0});
    w.frame(2);
    EXPECT_TRUE(w.world.alive(e)) << int(kind);
    EXPECT_EQ(g_seen.size(), 2u);
  }
}

TEST(Animator, AHeldEffectOutlivesItsLifeUntilItsStepLetsGo) {
  AnimatorWorld w;
  // This has to come after the world is built, as the constructor sets the limit back to 0.
  g_hold_until = 4;
  const engine::Entity visual = w.world.spawn(engine::Transform{});
  const engine::Entity e = w.effect(FxKind::TwistingSlash, 1, {0, 0, 0}, std::nullopt, visual);
  // Ages 1 to 3 are below the limit, so all three ticks are held. The step has moved the effect's
  // x to 30 by then, yet the visual stays at the origin.
  w.frame(3);
  EXPECT_TRUE(w.world.alive(e));
  EXPECT_EQ(w.world.get<engine::Transform>(visual)->translation, glm::vec3(0.0f)) << "held: not placed";
  w.frame(1);  // age 4: the hold is over and the life long gone
  EXPECT_FALSE(w.world.alive(e));
}

TEST(Animator, FindsTheOwnerNearOnlyWithinAHundredUnits) {
  struct Case {
    glm::vec3 owner;
    bool near;
  };
  // The distance is taken in x and y alone and must be below 100: exactly 100 is out, a height of
  // 500 makes no difference, and (60, 79) is about 99.2 away.
  const Case cases[] = {{{100, 0, 0}, false}, {{99.99f, 0, 500}, true}, {{0, -100, 0}, false}, {{60, 79, 0}, true}};
  for (const Case& c : cases) {
    AnimatorWorld w;
    const engine::Entity owner = w.world.spawn(engine::Transform::from_translation(c.owner));
    w.effect(FxKind::Particle, 10, {0, 0, 0}, owner);
    w.frame(1);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_TRUE(g_seen[0].pass.owner_found);
    EXPECT_EQ(g_seen[0].pass.owner_near, c.near) << c.owner.x << " " << c.owner.y;
    EXPECT_EQ(g_seen[0].pass.owner_pos, c.owner);
  }
  AnimatorWorld w;
  // The effect keeps naming an entity that is no longer alive, which must read as no owner instead
  // of as an owner at some old place.
  const engine::Entity gone = w.world.spawn(engine::Transform{});
  w.world.despawn(gone);
  w.effect(FxKind::Particle, 10, {0, 0, 0}, gone);
  w.frame(1);
  EXPECT_FALSE(g_seen[0].pass.owner_found);
  EXPECT_FALSE(g_seen[0].pass.owner_near);
}

TEST(Animator, ReadsTheGroundUnderTheEffectInsideTheGrid) {
  struct Case {
    glm::vec3 pos;
    float tile_x, tile_y;
    std::array<float, 4> corners;  // heights[i] = i
  };
  const float nan = std::nanf("");
  // A tile is 100 units wide. The tile coordinate is held between 0 and 254 so that the corner one
  // further on stays inside the 256 grid: 30000 would be tile 300 and becomes 254. The corners run
  // along x first, then the next row: y = 150 is 1.5, so they come from rows 1 and 2. NaN ends up
  // at 0.
  const Case cases[] = {
      {{-50, 0, 0}, 0, 0, {0, 1, 256, 257}},
      {{30000, 150, 0}, 254, 1.5f, {254 + 256, 255 + 256, 254 + 512, 255 + 512}},
      {{250, 30000, 0}, 2.5f, 254, {2 + 254 * 256, 3 + 254 * 256, 2 + 255 * 256, 3 + 255 * 256}},
      {{nan, nan, 0}, 0, 0, {0, 1, 256, 257}},
  };
  for (const Case& c : cases) {
    // The temporary world lives until the end of this statement, long enough for the map pointer;
    // the pass is kept by value.
    const FxPass pass = pass_for(c.pos, &AnimatorWorld().world.resource<world::TerrainMap>());
    EXPECT_EQ(pass.tile_x, c.tile_x);
    EXPECT_EQ(pass.tile_y, c.tile_y);
    EXPECT_EQ(pass.corners, c.corners);
  }
  // Without a map (or with a grid too small) the ground is flat at 0.
  world::TerrainMap empty;
  EXPECT_EQ(pass_for({500, 500, 0}, &empty).corners, (std::array<float, 4>{}));
  EXPECT_EQ(pass_for({500, 500, 0}, nullptr).corners, (std::array<float, 4>{}));
}

TEST(Animator, PlacesAndTurnsTheVisualUnlessTheKindPlacesItItself) {
  AnimatorWorld w;
  const engine::Entity spark = w.world.spawn(engine::Transform{});
  const engine::Entity model = w.world.spawn(engine::Transform{});
  const engine::Entity spinner = w.world.spawn(engine::Transform{});
  w.effect(FxKind::Particle, 10, {100, 0, 0}, std::nullopt, spark);
  w.effect(FxKind::FadingModel, 10, {100, 0, 0}, std::nullopt, model);  // places its own
  w.effect(FxKind::SpinningFall, 10, {5, 5, 5}, std::nullopt, spinner);
  w.frame(2);
  const engine::Transform& s = *w.world.get<engine::Transform>(spark);
  EXPECT_EQ(s.translation, glm::vec3(120, 0, 0));
  // Two turns of -0.55 rad about its own x axis.
  EXPECT_NEAR(glm::angle(s.rotation), 1.1f, 1e-4f);
  EXPECT_NEAR(glm::axis(s.rotation).x, -1.0f, 1e-4f);
  EXPECT_EQ(w.world.get<engine::Transform>(model)->translation, glm::vec3(0.0f));
  const engine::Transform& f = *w.world.get<engine::Transform>(spinner);
  EXPECT_EQ(f.translation, glm::vec3(25, 5, 5));
  // Two ticks of 30 degrees about negative z.
  EXPECT_NEAR(glm::degrees(glm::angle(f.rotation)), 60.0f, 1e-3f);
  EXPECT_NEAR(glm::axis(f.rotation).z, -1.0f, 1e-4f);

  // A firefly faces its heading (degrees at byte 4) turned from its base rotation (x, y, z, w at 16).
  const engine::Entity fly = w.world.spawn(engine::Transform{});
  const engine::Entity firefly = w.effect(FxKind::Firefly, 10, {0, 0, 0}, std::nullopt, fly);
  const glm::quat base = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  w.world.get_mut<Fx>(firefly)->part.set_f32(4, 90.0f).set_f32(16, base.x).set_f32(20, base.y).set_f32(24, base.z).set_f32(
      28, base.w);
  w.frame(1);
  // The heading is applied on the left, after the base rotation, so it turns about the world's z
  // axis and not about the already tilted model's.
  const glm::quat want = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)) * base;
  const glm::quat got = w.world.get<engine::Transform>(fly)->rotation;
  EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f);
}

TEST(Animator, AnEffectWhoseVisualIsGoneStillEnds) {
  AnimatorWorld w;
  const engine::Entity visual = w.world.spawn(engine::Transform{});
  // The effect still holds the handle of the despawned visual, so both placing it and removing it
  // at the end must cope with an entity that is gone.
  w.world.despawn(visual);
  const engine::Entity e = w.effect(FxKind::Particle, 2, {0, 0, 0}, std::nullopt, visual);
  w.frame(2);
  EXPECT_FALSE(w.world.alive(e));
}

TEST(Animator, SoundsTheExplosionPointsInTheirOrderAfterTheTicks) {
  AnimatorWorld w;
  w.world.resource_mut<Scene>().blast_points = {{1, 2, 3}, {4, 5, 6}};
  w.frame(2);
  std::vector<audio::SfxAt> heard;
  for (const audio::SfxAt& s : w.world.read<audio::SfxAt>()) heard.push_back(s);
  // Two ticks ran, but there is one sound per point, not one per tick. The list is emptied
  // afterwards so the next frame doesn't sound them again.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].path, "Sound/eExplosion.wav");
  EXPECT_EQ(heard[0].at, glm::vec3(1, 2, 3));
  EXPECT_EQ(heard[1].at, glm::vec3(4, 5, 6));
  EXPECT_TRUE(w.world.resource<Scene>().blast_points.empty());
}

TEST(StateFiftySeven, NamesTheHeroAndKnownActorsOnly) {
  engine::World world;
  const engine::Entity hero = world.spawn_empty();
  const engine::Entity seven = world.spawn_empty();
  const engine::Entity eight = world.spawn_empty();
  actors::Actors actors;
  actors.by_index = {{7, seven}, {8, eight}};
  Buffs buffs;
  // Index 512 has no actor entry and is the one that brings in the hero. Index 8 has an actor but
  // another state, and index 9 has the state but no actor, so both stay out.
  buffs.by_index = {{512, {3, 57}}, {7, {57}}, {8, {56}}, {9, {57}}};
  const auto set = entities_with_state_57(buffs, &actors, hero);
  EXPECT_EQ(set, (std::unordered_set<engine::Entity>{hero, seven}));
  // With neither actors nor a hero there is no entity to name, although three indices carry the
  // state.
  EXPECT_EQ(entities_with_state_57(buffs, nullptr, std::nullopt).size(), 0u);
}

}  // namespace
}  // namespace orv::effects
