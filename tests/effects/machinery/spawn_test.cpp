// The spawn calls: the effect entity, the shared generator's order, the sprite particle, the fire
// model, model fades, the series ranks and the flare pillar.
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace orv::effects {
namespace {

// A plain struct rather than a fixture, so a test that loops over cases can build a fresh world
// for each. It also puts the generator back to its default seed, on which the expected numbers
// below depend.
struct SpawnWorld {
  engine::World world;
  SpawnWorld() {
    world.insert_resource(Scene{});
    world::TerrainMap map;
    // Queued effects become children of this root, so it has to exist before the map is moved into
    // the world.
    map.root = world.spawn(engine::Transform{});
    world.insert_resource(std::move(map));
    shared_rng_reset();
  }
  FxContext ctx() { return fx_context(world, nullptr); }
  // Returns copies of the effects the world holds now. Spawn calls only queue their entities, so
  // the tests call flush() before this.
  std::vector<std::pair<engine::Entity, Fx>> effects() {
    std::vector<std::pair<engine::Entity, Fx>> out;
    for (auto [e, fx] : world.query<const Fx>()) out.emplace_back(e, fx);
    return out;
  }
};

// The raw numbers pin the generator itself, and the unit values pin how a number becomes a
// fraction. 0xE02E553E is 3761132862, whose last four decimal digits give 0.2862.
TEST(SharedGenerator, GivesTheKnownSequenceOnTheMainThreadAndLeavesItAloneElsewhere) {
  shared_rng_reset();
  EXPECT_EQ(fx_rand_next(), 0x510C4619u);
  EXPECT_NEAR(fx_rand_unit(), 0.2862f, 1e-6f);  // 0xE02E553E
  EXPECT_EQ(shared_rng_state(), 0xE02E553Eu);
  // A draw on another thread gets its own sequence: the shared one goes on unchanged.
  std::thread([] { shared_rng_next(); }).join();
  // This is the third number of the sequence. Had the other thread used the shared state, the
  // fourth would come here.
  EXPECT_EQ(fx_rand_next(), 0x7BB98F3Au);
  shared_rng_reset();
  // A braced list is evaluated from left to right, so the three entries are draws one to three.
  // The middle one is the 0.2862 checked above.
  const float again[3] = {fx_rand_unit(), fx_rand_unit(), fx_rand_unit()};
  EXPECT_NEAR(again[0], 0.8873f, 1e-6f);
  EXPECT_NEAR(again[2], 0.8394f, 1e-6f);
}

// The entity ids come back at once, but the components can be read only after flush(). The
// direction passed in does not set a speed: vel starts at zero.
TEST(QueueFx, BuildsTheEffectUnderTheMapRootAndMarksOnlyTheOrbs) {
  SpawnWorld w;
  FxContext ctx = w.ctx();
  const engine::Entity orb = queue_fx_spawn(ctx, KindPart::of(FxKind::FireOrb), 30, {1, 2, 3}, {0, 1, 0}, std::nullopt,
                                            std::nullopt);
  const engine::Entity particle =
      queue_fx_spawn(ctx, KindPart::of(FxKind::Particle), 30, {4, 5, 6}, {0, -1, 0}, std::nullopt, std::nullopt);
  w.world.flush();
  EXPECT_TRUE(w.world.has<Flight>(orb));
  EXPECT_FALSE(w.world.has<Flight>(particle));
  const Fx& fx = *w.world.get<Fx>(particle);
  EXPECT_EQ(fx.life, 30);
  EXPECT_EQ(fx.age, 0);
  EXPECT_EQ(fx.vel, glm::vec3(0.0f));
  EXPECT_EQ(w.world.get<engine::Transform>(particle)->translation, glm::vec3(4, 5, 6));
  EXPECT_EQ(w.world.get<engine::ChildOf>(particle)->parent, w.world.resource<world::TerrainMap>().root);
}

// Each case draws the expected numbers first, then resets the generator so that the spawn call
// receives the same ones.
TEST(SpriteParticle, DrawsFourNumbersWhenItOnlyRisesAndSixWhenItDrifts) {
  struct Case {
    std::uint8_t sub;
    int draws;
    bool drifts;
  };
  for (const Case c : {Case{1, 4, false}, Case{0, 6, true}, Case{2, 6, true}}) {
    SpawnWorld w;
    shared_rng_reset();
    std::vector<float> u;
    for (int i = 0; i < c.draws; ++i) u.push_back(fx_rand_unit());
    shared_rng_reset();
    FxContext ctx = w.ctx();
    spawn_sprite_particle(ctx, "Effect/smoke.bmd", {100, 200, 300}, c.sub, std::nullopt, 4.0f);
    w.world.flush();
    // The number that follows the spawn call is kept and compared with the one that follows
    // c.draws replayed draws. They match only if the call took that many, short of a chance
    // repeat.
    std::vector<float> rest{fx_rand_unit()};
    shared_rng_reset();
    for (int i = 0; i < c.draws; ++i) fx_rand_unit();
    EXPECT_EQ(fx_rand_unit(), rest[0]) << "sub " << int(c.sub) << " drew another count";

    const auto effects = w.effects();
    ASSERT_EQ(effects.size(), 1u);
    const Fx& fx = effects[0].second;
    EXPECT_EQ(fx.part.kind(), FxKind::Particle);
    EXPECT_EQ(fx.part.sub(), c.sub);
    EXPECT_EQ(fx.dir, glm::vec3(0, -1, 0));
    // Life and rise come from the last two draws in either case. A drifting particle takes its
    // angle and speed just before them, which moves life and rise from u[2] and u[3] to u[4] and
    // u[5].
    const float u5 = u[c.draws - 2], u6 = u[c.draws - 1];
    EXPECT_EQ(fx.life, static_cast<int>(32.0f + 15.0f * u5));
    // With 4 passed as the last argument, the rise and the drift speed both carry a factor of 2,
    // while the life does not change.
    EXPECT_NEAR(fx.vz, 2.0f * (8.0f + 15.0f * u6), 1e-4f);
    if (c.drifts) {
      const float b = 2.0f * 3.14159265f * u[2];
      const float speed = 2.0f * (6.4f + 25.5f * u[3]);
      EXPECT_NEAR(fx.vel.x, -std::sin(b) * speed, 1e-3f);
      EXPECT_NEAR(fx.vel.y, std::cos(b) * speed, 1e-3f);
    } else {
      EXPECT_EQ(fx.vel, glm::vec3(0.0f));
    }
  }
}

// The life is 32 + 15u with the fraction dropped. The largest draw, 0.9999, gives 46.9985 and so
// 46; 47 is never reached.
TEST(SpriteParticle, LivesFewerThanFortySevenTicks) {
  SpawnWorld w;
  FxContext ctx = w.ctx();
  for (int i = 0; i < 200; ++i) spawn_sprite_particle(ctx, "Effect/smoke.bmd", {}, 1, std::nullopt, 1.0f);
  w.world.flush();
  for (const auto& [e, fx] : w.effects()) {
    EXPECT_GE(fx.life, 32);
    EXPECT_LE(fx.life, 46);
  }
}

// The two draws are replayed first, and the state after them is kept to check the count. The first
// sets x, between 1130 and 1161 here; z is the point's 50 plus 400.
TEST(FireModel, StandsAboveAndBesideThePointForFortyTicks) {
  SpawnWorld w;
  const float u1 = fx_rand_unit();
  fx_rand_unit();
  const std::uint32_t after_two_draws = shared_rng_state();
  shared_rng_reset();
  FxContext ctx = w.ctx();
  spawn_fire_model(ctx, {1000, 2000, 50});
  w.world.flush();
  EXPECT_EQ(shared_rng_state(), after_two_draws);
  const auto effects = w.effects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].second.part.kind(), FxKind::SlantMeteor);
  EXPECT_EQ(effects[0].second.life, 40);
  EXPECT_NEAR(effects[0].second.pos.x, 1000 + 130 + 31 * u1, 1e-3f);
  EXPECT_EQ(effects[0].second.pos.z, 450.0f);
}

// With dark set, the colour stays white and the level becomes the alpha. Otherwise the level
// scales the colour and the alpha stays 1. Both are held to 0 to 1: level 2 turns (0.4, 0.6, 1.0)
// into (0.8, 1, 1), and a negative level gives black or fully clear.
TEST(ModelFade, ColoursTheModelsBrightMaterialsByLevel) {
  struct Case {
    bool alpha_blend;
    float level;
    engine::Color expected;
  };
  const Case cases[] = {
      {true, 2.0f, engine::Color::linear_rgba(1, 1, 1, 1)},
      {false, 2.0f, engine::Color::linear_rgba(0.8f, 1.0f, 1.0f, 1)},
      {false, 0.5f, engine::Color::linear_rgba(0.2f, 0.3f, 0.5f, 1)},
      {false, -1.0f, engine::Color::linear_rgba(0, 0, 0, 1)},
      {true, -1.0f, engine::Color::linear_rgba(1, 1, 1, 0)},
  };
  for (const Case& c : cases) {
    engine::World world;
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    auto& store = world.resource_mut<engine::Assets<engine::StandardMaterial>>();
    Still still;
    still.plain.push_back(store.add(engine::StandardMaterial{}));
    still.bright.push_back(store.add(engine::StandardMaterial{}));
    still.colour = {0.4f, 0.6f, 1.0f};
    still.dark = c.alpha_blend;
    const engine::Entity model = world.spawn(still);
    fade_effect_model(world, model, c.level);
    const auto& materials = world.resource<engine::Assets<engine::StandardMaterial>>();
    const engine::Color got = materials.get(still.bright[0])->base_color;
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.level;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.level;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.level;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.level;
    // Materials listed as plain must keep their default colour at every level; only the bright
    // ones are faded.
    EXPECT_EQ(materials.get(still.plain[0])->base_color, engine::StandardMaterial{}.base_color) << "lit by the ground";
  }
}

// The cap comes before the product, so opacity 2 gives the model's own colour (0.4, 0.6, 1.0).
// Capping afterwards would give (0.8, 1, 1), as fade_effect_model does at level 2.
TEST(ModelFade, OpacityCapsAtOneBeforeItScalesTheColour) {
  engine::World world;
  world.insert_resource(engine::Assets<engine::StandardMaterial>{});
  Still still;
  still.bright.push_back(world.resource_mut<engine::Assets<engine::StandardMaterial>>().add(engine::StandardMaterial{}));
  still.colour = {0.4f, 0.6f, 1.0f};
  const engine::Entity model = world.spawn(still);
  set_model_opacity(world, model, 2.0f);
  EXPECT_EQ(world.resource<engine::Assets<engine::StandardMaterial>>().get(still.bright[0])->base_color,
            engine::Color::linear_rgba(0.4f, 0.6f, 1.0f, 1.0f));
  // The component keeps the value as passed, 2, and not the capped one, so code that reads alpha
  // must expect values outside 0 to 1.
  EXPECT_EQ(world.get<Still>(model)->alpha, 2.0f);
  set_model_opacity(world, model, -3.0f);
  EXPECT_EQ(world.resource<engine::Assets<engine::StandardMaterial>>().get(still.bright[0])->base_color,
            engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 1.0f));
  set_model_opacity(world, world.spawn_empty(), 1.0f);  // not an effect model: left alone
}

// The cases sit mostly at the edges of the table's runs, such as 143 and 144, plus both ends of
// the 16-bit range. 255 is the answer for a monster without a rank. Ranks need not rise with the
// number: 331 to 335 give 3, 4, 2, 0, 5.
TEST(SeriesRank, FollowsTheSeriesTable) {
  const std::pair<std::uint16_t, std::uint8_t> cases[] = {
      {143, 255}, {144, 0}, {149, 5}, {150, 255}, {160, 6}, {161, 7}, {162, 255}, {174, 0}, {181, 7}, {182, 0},
      {197, 7},   {198, 255}, {260, 0}, {267, 7}, {268, 0}, {274, 6}, {275, 8}, {331, 3}, {332, 4}, {333, 2},
      {334, 0},   {335, 5}, {336, 255}, {0, 255}, {65535, 255}};
  for (const auto& [monster, rank] : cases) EXPECT_EQ(monster_series_rank(monster), rank) << monster;
}

// Modes 0 and 2 leave out the fifteen falling ribbons, while 1 and 7 have them. Each mode gets its
// own world, so ids and counts start afresh.
TEST(FlarePillar, RisesFifteenFlaresAndFallsFifteenMoreUnlessModeZeroOrTwo) {
  for (const auto& [mode, ribbons] : {std::pair{1, 30u}, std::pair{0, 15u}, std::pair{2, 15u}, std::pair{7, 30u}}) {
    SpawnWorld w;
    w.world.resource_mut<Scene>().next_joint_id = 41;
    FxContext ctx = w.ctx();
    spawn_flare_pillar(ctx, {500, 600, 70}, static_cast<std::uint8_t>(mode));
    w.world.flush();
    const Scene& scene = w.world.resource<Scene>();
    ASSERT_EQ(scene.joints.size(), ribbons) << "mode " << mode;
    EXPECT_EQ(scene.joints.front().id, 42u);
    // Every ribbon takes one id and the counter stays on the last one used: thirty ribbons
    // starting from 41 end at 71.
    EXPECT_EQ(scene.next_joint_id, 41u + ribbons);
    int falling = 0;
    for (const Joint& j : scene.joints) {
      EXPECT_EQ(j.kind, JointKind::Circling);
      EXPECT_EQ(j.life, 50);
      EXPECT_EQ(j.max_points, 20u);
      // The sign of params[8] tells the two groups apart. Falling ribbons start 200 above the
      // point, at z 270, and rising ones at the point itself; the size of the value has the same
      // range for both.
      if (j.params[8] < 0.0f) {
        ++falling;
        EXPECT_EQ(j.head, glm::vec3(500, 600, 270));
      } else {
        EXPECT_EQ(j.head, glm::vec3(500, 600, 70));
      }
      EXPECT_GE(std::abs(j.params[8]), 2.0f);
      EXPECT_LT(std::abs(j.params[8]), 4.5f);
    }
    EXPECT_EQ(falling, mode == 0 || mode == 2 ? 0 : 15);
    const auto effects = w.effects();
    // However many ribbons there are, the pillar spawns a single effect entity. The ribbons
    // themselves are records in the scene, not entities.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].second.part.kind(), FxKind::EnergyGather);
    EXPECT_EQ(effects[0].second.life, 20);
    EXPECT_EQ(effects[0].second.part.vec3(4), glm::vec3(0.4f, 0.6f, 1.0f));
  }
}

}  // namespace
}  // namespace orv::effects
