// Thunder under the sky map: a 2 % flash per effect tick, a bolt pair with a fifth of the flashes,
// the four presets placed around the hero, and nothing at all on other maps.
#include "effects/draws.hpp"
#include "effects/events/event_effects.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

// The first state from the start whose coming draws satisfy `want`.
std::uint32_t thunder_seed_where(const std::function<bool(effects_test::Draws)>& want) {
  // Walks the generator's own sequence one state at a time and gives `want` a fresh Draws at each.
  // The predicate may take as many draws as it likes without moving the search, but the loop ends
  // only if some state satisfies it.
  std::uint32_t s = kSharedRngStart;
  while (!want(effects_test::Draws(s))) s = xorshift32(s);
  // This is the state before the draws, so resetting the shared generator to it makes the system
  // take exactly the draws that `want` looked at.
  return s;
}

struct SkyWorld {
  engine::World world;
  // The generator is not seeded here, so a test must reset it after building the world and before
  // running the system.
  SkyWorld(std::uint16_t map_number, std::uint32_t ticks, glm::vec3 hero) {
    world.insert_resource(Scene{});
    world::TerrainMap map;
    map.record.map = map_number;
    world.insert_resource(std::move(map));
    world.insert_resource(Clock{0.0f, ticks, 100});
    world.spawn(engine::Transform::from_translation(hero), player::Player{});
  }
  const Scene& scene() { return world.resource<Scene>(); }
};

TEST(VelisseThunder, ThePresetsLieAroundTheHeroAndBelowIt) {
  // Rounded to two decimals, hence the tolerance of 0.01 in the checks below.
  const glm::vec3 centres[] = {{-989.95f, -424.26f, 0.0f}, {494.97f, 70.71f, 0.0f}, {-424.26f, -141.42f, 0.0f},
                               {141.42f, 424.26f, 0.0f}};
  for (std::uint32_t row = 0; row < 4; ++row) {
    // With the hero at height 1000 the centre keeps that height, while the bolt's two ends lie 300
    // lower, at 700, with their middle straight under the centre.
    const ThunderEnds ends = velisse_thunder_ends(row, {0.0f, 0.0f, 1000.0f});
    expect_vec(ends.centre, centres[row] + glm::vec3(0.0f, 0.0f, 1000.0f), 0.01f);
    expect_vec((ends.from + ends.to) * 0.5f, centres[row] + glm::vec3(0.0f, 0.0f, 700.0f), 0.01f);
  }
  // The ends agree with the centre above: (-1755.97 - 223.92) / 2 is about -989.95, and (248.94 -
  // 1097.47) / 2 about -424.26.
  const ThunderEnds row0 = velisse_thunder_ends(0, {0.0f, 0.0f, 1000.0f});
  expect_vec(row0.from, {-1755.97f, 248.94f, 700.0f}, 0.01f);
  expect_vec(row0.to, {-223.92f, -1097.47f, 700.0f}, 0.01f);
  // The hero's x and y carry the whole pattern.
  const ThunderEnds moved = velisse_thunder_ends(0, {5000.0f, -200.0f, 1000.0f});
  // Only x and y were moved, so the height stays 700 and the start becomes (3244.03, 48.94, 700).
  expect_vec(moved.from, row0.from + glm::vec3(5000.0f, -200.0f, 0.0f), 0.01f);
}

TEST(VelisseThunder, ATickPassingBothTrialsFlashesAndThrowsTwoBoltsFromOnePreset) {
  // A tick's draws come in a fixed order: the flash trial, two for the light, then the bolt trial.
  // The two in the middle may have any value, so they are skipped.
  const std::uint32_t seed = thunder_seed_where([](effects_test::Draws d) {
    const float u = d.next();
    d.skip(2);
    return u < 0.02f && d.next() < 0.2f;
  });
  shared_rng_reset(seed);
  Scene scene;
  scene.current_tick = 77;
  const glm::vec3 hero{12000.0f, 8000.0f, 600.0f};
  velisse_thunder_tick(scene, hero);

  // Replays the tick from the same state: trial, brightness, x offset, bolt trial, preset, then
  // two draws for each bolt. Any change in that order shows up as wrong values here.
  effects_test::Draws d(seed);
  d.skip(1);
  const float u2 = d.next(), u3 = d.next();
  d.skip(1);
  const auto row = static_cast<std::uint32_t>(std::floor(4.0f * d.next()));
  // Brightness comes in steps: a draw of 0.5 gives 0.05 x floor(6) = 0.3 and the colour (0.09,
  // 0.09, 0.0243).
  const float h = 0.05f * std::floor(4.0f * u2 + 4.0f);
  ASSERT_EQ(scene.ground_lights.size(), 1u);
  const GroundLightRec& light = scene.ground_lights[0];
  // Shifts the flash along x alone, by at most 150 either way.
  EXPECT_FLOAT_EQ(light.x, hero.x + 300.0f * u3 - 150.0f);
  EXPECT_FLOAT_EQ(light.y, hero.y);
  EXPECT_EQ(light.tick, 77u);
  expect_vec(light.colour, {0.3f * h, 0.3f * h, 0.081f * h}, 1e-6f);
  EXPECT_EQ(light.range, 2.0f);

  const ThunderEnds ends = velisse_thunder_ends(row, hero);
  ASSERT_EQ(scene.joints.size(), 2u);
  // Both bolts share the preset drawn before them, but each draws its own width, 40 to 49, and
  // then its speed, from 80 to 100.
  for (const Joint& j : scene.joints) {
    const float w = std::floor(10.0f * d.next() + 40.0f);
    const float step = 20.0f * d.next() + 80.0f;
    EXPECT_EQ(j.kind, JointKind::Bolt);
    EXPECT_EQ(j.width, w);
    EXPECT_FLOAT_EQ(j.speed, step);
    expect_vec(j.head, ends.from);
    expect_vec({j.params[0], j.params[1], j.params[2]}, ends.to);
    // Depends on the drawn width: a bolt 40 wide gets 17.5.
    EXPECT_FLOAT_EQ(j.params[3], 700.0f / w);
    EXPECT_EQ(j.params[4], 60.0f);
    EXPECT_EQ(j.params[5], 0.0f) << "no impact";
    expect_vec(j.direction, glm::normalize(ends.to - ends.from), 1e-5f);
    EXPECT_EQ(j.texture, "Effect/JointThunder01.OZJ");
    EXPECT_EQ(j.head_texture, "Effect/flare01.OZJ");
    EXPECT_EQ(j.max_points, 50u);
    EXPECT_TRUE(j.fade);
    EXPECT_EQ(j.fade_start, 15);
    EXPECT_FLOAT_EQ(j.fade_divisor, 1.3f);
    EXPECT_EQ(j.head_mode, 2);
    EXPECT_EQ(j.life, 20);
    EXPECT_EQ(j.scroll, 1);
    EXPECT_EQ(j.colour, glm::vec3(1.0f));
  }
  EXPECT_NE(scene.joints[0].id, scene.joints[1].id);
  // Nine draws in all: five for the tick and two for each of the two bolts.
  EXPECT_EQ(shared_rng_state(), d.state);
}

TEST(VelisseThunder, AFlashWithoutItsFifthTrialThrowsNoBolts) {
  const std::uint32_t seed = thunder_seed_where([](effects_test::Draws d) {
    const float u = d.next();
    d.skip(2);
    // The exact complement of the bolt trial, so a draw of just 0.2 counts as failed.
    return u < 0.02f && d.next() >= 0.2f;
  });
  shared_rng_reset(seed);
  Scene scene;
  velisse_thunder_tick(scene, glm::vec3(0.0f));
  EXPECT_EQ(scene.ground_lights.size(), 1u);
  EXPECT_TRUE(scene.joints.empty());
  effects_test::Draws d(seed);
  // The preset is drawn only after the bolt trial passes, so a plain flash costs four draws.
  d.skip(4);
  EXPECT_EQ(shared_rng_state(), d.state);
}

TEST(VelisseThunder, RunsOneTrialPerDueTickOnTheSkyMapOnly) {
  // A seed whose next five draws all fail the 2 % trial: five ticks take exactly five draws.
  const std::uint32_t quiet = thunder_seed_where([](effects_test::Draws d) {
    for (int i = 0; i < 5; ++i)
      if (d.next() < 0.02f) return false;
    return true;
  });
  struct Case {
    std::uint16_t map;
    std::uint32_t ticks;
    int draws;
  };
  // On map 11, and with no tick due, not even the trial may be drawn. The state must stay at the
  // seed.
  for (const Case c : {Case{10, 5, 5}, Case{10, 0, 0}, Case{11, 5, 0}}) {
    SkyWorld sky(c.map, c.ticks, {100.0f, 100.0f, 0.0f});
    shared_rng_reset(quiet);
    sky.world.run_system(strike_velisse_thunder);
    effects_test::Draws d(quiet);
    d.skip(c.draws);
    EXPECT_EQ(shared_rng_state(), d.state) << "map " << c.map << ", " << c.ticks << " ticks";
    EXPECT_TRUE(sky.scene().ground_lights.empty());
  }
}

TEST(VelisseThunder, EveryTickOfAFrameIsItsOwnTrial) {
  // Two flashes in one frame of five ticks: the first and the last tick pass, neither bolts.
  const std::uint32_t seed = thunder_seed_where([](effects_test::Draws d) {
    if (!(d.next() < 0.02f)) return false;
    d.skip(2);
    if (d.next() < 0.2f) return false;
    for (int i = 0; i < 3; ++i)
      if (d.next() < 0.02f) return false;
    if (!(d.next() < 0.02f)) return false;
    d.skip(2);
    return d.next() >= 0.2f;
  });
  SkyWorld sky(10, 5, {0.0f, 0.0f, 0.0f});
  shared_rng_reset(seed);
  sky.world.run_system(strike_velisse_thunder);
  EXPECT_EQ(sky.scene().ground_lights.size(), 2u);
  EXPECT_TRUE(sky.scene().joints.empty());
}

}  // namespace
}  // namespace orv::effects
