// Grass blocks, fire anchors, cloud fading and the per-frame numbers of the map's looks: roofs,
// shared sets, near and far meshes, moving looks and the relighting of objects.
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "world/components.hpp"
#include "world/objects/anchors.hpp"
#include "world/objects/clouds.hpp"
#include "world/objects/map_objects.hpp"
#include "world/objects/object_looks.hpp"
#include "world/systems.hpp"
#include "world/terrain/grass.hpp"
#include "world/terrain/relight.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/terrain/water.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace {

using namespace orv::world;

orv::terrain::Terrain flat_terrain(std::uint8_t layer1, std::uint8_t alpha) {
  orv::terrain::Terrain t;
  constexpr std::size_t n = orv::terrain::kCells;
  t.heights.assign(n, 100.0f);
  t.light.assign(n, glm::vec3(0.5f));
  t.layer1.assign(n, layer1);
  t.layer2.assign(n, 255);
  t.alpha.assign(n, alpha);
  t.attributes.assign(n, 0);
  return t;
}

std::size_t blades(const std::vector<GrassBlock>& blocks) {
  std::size_t n = 0;
  for (const auto& b : blocks) n += b.sway.rest.size() / 6;
  return n;
}

TEST(Grass, BlocksOfBladesOnTheGrassyTiles) {
  const auto terrain = flat_terrain(1, 0);
  const auto layer1 = grass_blocks(terrain, 1, 64.0f);
  EXPECT_EQ(blades(layer1), 252u * 252u);
  EXPECT_EQ(layer1.size(), 256u);
  EXPECT_TRUE(grass_blocks(terrain, 0, 64.0f).empty());
  EXPECT_TRUE(grass_blocks(terrain, 2, 64.0f).empty());

  // Tile (0, 0): the quad stands on its far edge and leans toward -x; tops sway, feet do not.
  const GrassBlock& first = layer1.front();
  EXPECT_EQ(first.sway.rest[0], glm::vec3(0.0f, 100.0f, 100.0f));
  EXPECT_EQ(first.sway.rest[2], glm::vec3(50.0f, 100.0f, 164.0f));
  EXPECT_EQ(first.sway.top[0], 0u);
  EXPECT_EQ(first.sway.top[2], 1u);
  EXPECT_EQ(first.sway.grid[2], 1u);  // corner 2 takes the light of grid point i + 1
  EXPECT_EQ(first.colours[0], glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(first.sway.centre, glm::vec2(800.0f, 800.0f));

  // A painted corner of the blend layer, or the no-ground bit, takes the blade away.
  auto painted = terrain;
  painted.alpha[257] = 1;  // a corner of tiles (0..1, 0..1)
  painted.attributes[10] = 0x08;
  EXPECT_EQ(blades(grass_blocks(painted, 1, 64.0f)), 252u * 252u - 5u);
}

TEST(Grass, WhichMapsAndLayersGrow) {
  struct Case {
    std::uint16_t map;
    std::uint8_t flag;
    bool grows;
  } cases[] = {{0, 1, true}, {7, 1, false}, {11, 1, false}, {23, 1, false}, {30, 1, false}, {24, 1, true}, {24, 0, false}};
  for (const Case& c : cases) {
    MapRecord r;
    r.map = c.map;
    r.grass = c.flag;
    EXPECT_EQ(map_grows_grass(r), c.grows) << c.map;
  }
  EXPECT_FALSE(grass_layer_built(1, "/data/World38"));
  EXPECT_FALSE(grass_layer_built(1, "/data/world38"));
  EXPECT_TRUE(grass_layer_built(0, "/data/World38"));
  EXPECT_TRUE(grass_layer_built(1, "/data/World39"));
}

TEST(FireAnchors, ByFolderTypeAndBones) {
  auto object = [](std::uint16_t type, glm::vec3 at) {
    PlacedObject o;
    o.kind = type;
    o.position = at;
    o.scale = 1.0f;
    return o;
  };
  auto bones_with = [](std::size_t n) -> BonesOf {
    return [n](std::uint16_t) {
      std::vector<glm::mat4> b(n);
      for (std::size_t i = 0; i < n; ++i) b[i] = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 10.0f * i));
      return std::optional<std::vector<glm::mat4>>(b);
    };
  };
  const std::vector<PlacedObject> folder1{object(131, {1, 2, 3}), object(132, {4, 5, 6}), object(105, {100, 0, 0})};
  const auto puffers = fire_anchors(1, folder1, bones_with(3));
  ASSERT_EQ(puffers.size(), 3u);  // the 3-bone model gives only the bone-1 point
  EXPECT_EQ(puffers[0].size, glm::vec3(8.0f));
  EXPECT_FALSE(puffers[0].flag);
  EXPECT_TRUE(puffers[1].flag);
  EXPECT_EQ(puffers[2].size, glm::vec3(16.0f));
  EXPECT_EQ(puffers[2].position, glm::vec3(100.0f, -20.0f, 10.0f));  // 20 units down bone 1's y axis
  EXPECT_EQ(fire_anchors(1, folder1, bones_with(5)).size(), 4u);
  EXPECT_TRUE(fire_anchors(1, folder1, [](std::uint16_t) { return std::optional<std::vector<glm::mat4>>(); }).size() == 2u);

  const std::vector<PlacedObject> sparkle{object(10, {0, 0, 0})};
  ASSERT_EQ(fire_anchors(11, sparkle, bones_with(4)).size(), 1u);
  EXPECT_EQ(fire_anchors(11, sparkle, bones_with(4))[0].position, glm::vec3(0.0f, 0.0f, 30.0f));
  EXPECT_TRUE(fire_anchors(11, sparkle, bones_with(3)).empty());

  PlacedObject flame = object(24, {7, 8, 9});
  flame.angles.z = 33.0f;
  const auto spots = fire_anchors(5, std::vector<PlacedObject>{flame}, bones_with(0));
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_EQ(spots[0].kind, AnchorKind::flame_spot);
  EXPECT_FLOAT_EQ(spots[0].angle, 33.0f);
  EXPECT_EQ(fire_anchors(8, std::vector<PlacedObject>{object(22, {})}, bones_with(0))[0].kind, AnchorKind::bubbler);
  // The same types elsewhere give nothing.
  EXPECT_TRUE(fire_anchors(2, folder1, bones_with(5)).empty());
  EXPECT_TRUE(fire_anchors(9, std::vector<PlacedObject>{flame}, bones_with(0)).empty());
}

TEST(Clouds, FadeInViewAndOut) {
  // Seen: up by dt to the cap; out of view for 2 s: from 1.0 to 0 in 1.5 s.
  float level = 0.0f;
  for (int i = 0; i < 30; ++i) level = cloud_level(level, 0.0f, true, false, 0.05f);
  EXPECT_FLOAT_EQ(level, 1.0f);
  for (int i = 0; i < 30; ++i) level = cloud_level(level, 3.0f, true, false, 0.05f);
  EXPECT_NEAR(level, 0.0f, 1e-5f);
  // The enhanced clouds of folder 11 stay at 1.25 once seen.
  level = 1.0f;
  for (int i = 0; i < 30; ++i) level = cloud_level(level, 5.0f, true, true, 0.05f);
  EXPECT_FLOAT_EQ(level, 1.25f);
  EXPECT_EQ(cloud_step(0.0625f), 1);  // halves away from zero
  EXPECT_EQ(cloud_step(1.25f), 10);
}

TEST(ObjectLooks, RoofsFadeTowardTheirTarget) {
  EXPECT_EQ(roof_target(1, 4), 0.0f);
  EXPECT_EQ(roof_target(1, 3), 1.0f);
  EXPECT_EQ(roof_target(3, 3), 0.0f);
  EXPECT_EQ(roof_target(3, 10), 0.0f);
  EXPECT_EQ(roof_target(3, 4), 1.0f);
  // Full opacity 0.8 s after stepping off the roofed tile, never past the target.
  float o = 0.0f;
  for (int i = 0; i < 15; ++i) o = roof_step(o, 1.0f, 0.05f);
  EXPECT_LT(o, 1.0f);
  o = roof_step(o, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(o, 1.0f);
  EXPECT_FLOAT_EQ(roof_step(0.05f, 0.0f, 1.0f), 0.0f);
}

TEST(ObjectLooks, SharedSetsStepInWholeTicks) {
  SharedAnim set;
  set.frames_per_second = 25.0f;
  EXPECT_FALSE(advance_shared_frame(set, 0.03f, 10));
  EXPECT_TRUE(advance_shared_frame(set, 0.07f, 10));  // 0.1 s: two whole steps, 0.02 s kept
  EXPECT_NEAR(set.frame, 2.0f, 1e-4f);
  EXPECT_NEAR(set.accumulator, 0.02f, 1e-5f);
  EXPECT_EQ(set.count, 0u);
  EXPECT_TRUE(advance_shared_frame(set, 0.35f, 10));  // 0.37 s: 9 frames more, wraps once
  EXPECT_NEAR(set.frame, 1.0f, 1e-3f);
  EXPECT_EQ(set.count, 1u);
  // The sled dog turns to its second action rarely, the same way on every client.
  std::size_t seconds = 0;
  for (std::uint32_t loop = 1; loop <= 1000; ++loop) seconds += sled_dog_action(loop);
  EXPECT_GT(seconds, 5u);
  EXPECT_LT(seconds, 80u);
  EXPECT_EQ(sled_dog_action(7), sled_dog_action(7));
}

TEST(ObjectLooks, NearAndFarMeshesAndLevels) {
  EXPECT_TRUE(wake_near({0, 0}, {2399.0f, 0}));
  EXPECT_FALSE(wake_near({0, 0}, {2400.0f, 0}));
  EXPECT_EQ(light_level({1.3f, 0.5f, 0.0f}), glm::u8vec3(16, 8, 0));
  EXPECT_EQ(light_level({0.4f, 0.4f, 0.4f}), glm::u8vec3(6, 6, 6));
  EXPECT_EQ(level_colour({16, 8, 0}), glm::vec3(1.0f, 0.5f, 0.0f));
  EXPECT_EQ(truncated_tile(-50.0f), 0);
  EXPECT_EQ(truncated_tile(250.0f), 2);
}

TEST(ObjectLooks, PulsesSlidesAndCurtains) {
  MovingLook random;
  random.pulse = 2;
  random.p1 = 0.5f;
  random.p2 = 1.0f;
  EXPECT_FLOAT_EQ(look_level(random, 0.25f, 0.0f), 0.625f);
  MovingLook steady;
  steady.pulse = 0;
  steady.p1 = 0.7f;
  EXPECT_FLOAT_EQ(look_level(steady, 0.9f, 123.0f), 0.7f);

  MovingLook slide;
  slide.kind = LookKind::texture_slide;
  slide.period_ms = 1000.0f;
  slide.u_speed = 0.001f;
  EXPECT_NEAR(slide_offset(slide, 500.0f).x, 0.5f, 1e-5f);
  EXPECT_NEAR(slide_offset(slide, 1000.0f).x, 0.0f, 1e-5f);  // one full texture, wrapped
  EXPECT_NEAR(slide_offset(slide, 2250.0f).x, 0.25f, 1e-4f);
  const float z = curtain_stretch(22.5f, 1234.0f);
  EXPECT_GE(z, 0.8f);
  EXPECT_LE(z, 1.0f);
}

TEST(ObjectLooks, RelightAddsAboveTheBakedLight) {
  // A type-24108 object under L + e = 1.0 baked at 0.5.
  const glm::vec3 add = relight_add(glm::vec3(1.0f), 0.0f, relight_multiplier(24108), 0.0f, glm::vec3(0.5f));
  EXPECT_NEAR(add.r, 0.18f, 1e-5f);
  EXPECT_NEAR(add.g, 0.16f, 1e-5f);
  EXPECT_NEAR(add.b, 0.12f, 1e-5f);
  // A seat at its baked light: 0.2 while the pointer is elsewhere, 1.5 on it; never negative.
  EXPECT_NEAR(relight_add(glm::vec3(0.6f), 0.0f, glm::vec3(1.0f), 0.2f, glm::vec3(0.6f)).g, 0.2f, 1e-6f);
  EXPECT_NEAR(relight_add(glm::vec3(0.6f), 0.0f, glm::vec3(1.0f), 1.5f, glm::vec3(0.6f)).g, 1.5f, 1e-6f);
  EXPECT_EQ(relight_add(glm::vec3(0.1f), 0.0f, glm::vec3(1.0f), 0.0f, glm::vec3(0.6f)), glm::vec3(0.0f));
  // The overlay adds only what the baked colour lacks, up to white.
  EXPECT_NEAR(relight_vertex_colour(glm::vec3(0.5f), glm::vec3(0.2f), 1.0f).r, 0.2f, 1e-6f);
  EXPECT_NEAR(relight_vertex_colour(glm::vec3(0.9f), glm::vec3(0.5f), 1.0f).r, 0.1f, 1e-6f);
}

TEST(ObjectPass, SheenTablesAndCopies) {
  EXPECT_TRUE(is_chrome_mesh(39, 10, 2));
  EXPECT_FALSE(is_chrome_mesh(39, 10, 1));
  EXPECT_TRUE(is_glazed_type(25, 34));
  EXPECT_FALSE(is_glazed_type(25, 67));
  EXPECT_FALSE(is_glazed_type(25, 12));
  EXPECT_FALSE(is_glazed_type(24, 34));
  EXPECT_TRUE(is_fire_layer_type(5, 19));
  EXPECT_FALSE(is_fire_layer_type(5, 18));
  PlacedObject a;
  a.kind = 19;
  EXPECT_TRUE(map_has_chrome(31, std::vector<PlacedObject>{a}));
  EXPECT_FALSE(map_has_chrome(30, std::vector<PlacedObject>{a}));
  // A chrome copy of an object of scale 2 whose turned normal is (0, 0, 1).
  EXPECT_EQ(chrome_uv({0, 0, 1}, 2.0f), glm::vec2(1.0f, 0.0f));
  EXPECT_EQ(fire_layer_colour(2.0f), glm::vec4(1.0f, 0.4f, 0.2f, 1.0f));
}

}  // namespace

namespace {

TEST(SeaWaves, DropsQueuedWavesAndSpreading) {
  SeaWaves w;
  step_sea_waves(w, 0.03f, {12800.0f, 5000.0f});
  EXPECT_TRUE(w.grids[0].empty()) << "no whole step yet";
  // A long frame counts as 0.2 s: five steps.
  step_sea_waves(w, 1.0f, {12800.0f, 5000.0f});
  EXPECT_NEAR(w.drop_clock, 0.2f, 1e-4f);
  auto nonzero = [](const SeaWaves& s) {
    std::size_t n = 0;
    for (const auto& g : s.grids) n += static_cast<std::size_t>(std::count_if(g.begin(), g.end(), [](int v) { return v != 0; }));
    return n;
  };
  EXPECT_EQ(nonzero(w), 0u);
  for (int i = 0; i < 10; ++i) step_sea_waves(w, 0.2f, {5000.0f, 5000.0f});
  EXPECT_GT(nonzero(w), 0u) << "a drop fell after 1.6 s";
  // The drop lands on row 2 ty + 25 = 125; the border rows and columns stay still.
  for (const auto& g : w.grids) {
    for (std::size_t c = 0; c < 256; ++c) EXPECT_EQ(g[c], 0);
  }
  w.queued.push_back({100, 100, 4, 4, 60000});
  step_sea_waves(w, 0.04f, {12800.0f, 5000.0f});
  EXPECT_TRUE(w.queued.empty());
  reset_sea_waves(w);
  EXPECT_EQ(nonzero(w), 0u);
  EXPECT_FALSE(w.second_current);
}

// The boss fight's ripples: the sea takes them as waves and empties the list; without a sea
// they are dropped, so nothing piles up.
TEST(SeaWaves, TheSeaTakesTheRipplesAndNoMapKeepsThem) {
  engine::World world;
  world.insert_resource(engine::Time{});
  world.resource_mut<engine::Time>().delta_secs = 0.04f;
  world.spawn(orv::player::Player{}, engine::Transform::from_xyz(5000.0f, 5000.0f, 0.0f));
  TerrainMap map;
  map.record.folder = 25;
  world.insert_resource(std::move(map));
  world.insert_resource(WaterRipples{{{100.0f, 100.0f, 2.0f, 2.0f, 2000.0f}}});
  world.run_system(move_sea_waves);
  EXPECT_TRUE(world.resource<WaterRipples>().list.empty());
  const SeaWaves& waves = world.resource<SeaWaves>();
  const auto& stepped = waves.grids[waves.second_current ? 0 : 1];
  ASSERT_EQ(stepped.size(), 65536u);
  EXPECT_GT(stepped[100 * 256 + 100], 0) << "the wave rose where the ripple was asked";

  world.resource_mut<TerrainMap>().record.folder = 1;
  world.resource_mut<WaterRipples>().list.push_back({40.0f, 40.0f, 2.0f, 2.0f, -1000.0f});
  world.run_system(move_sea_waves);
  EXPECT_TRUE(world.resource<WaterRipples>().list.empty()) << "no sea: dropped";
  EXPECT_TRUE(world.resource<SeaWaves>().queued.empty());
}

// The grid a step added its drop and waves to: the one that is not current after the swap.
const std::vector<std::int32_t>& stepped_grid(const SeaWaves& w) { return w.grids[w.second_current ? 0 : 1]; }

TEST(SeaWaves, ADropIsARippleWhoseHeightVariesWithDistance) {
  SeaWaves w;
  w.drop_state = 1;
  w.drop_clock = 1.6f;  // the next step drops
  step_sea_waves(w, 0.04f, {1050.0f, 1050.0f});
  const auto& g = stepped_grid(w);
  // Hero tile (10, 10): row 2 ty + 25 = 45; the column is 5 plus a draw below 30.
  std::size_t centre = 0;
  for (std::size_t c = 5; c < 35; ++c) {
    if (g[45 * 256 + c] == 499) centre = c;
  }
  ASSERT_NE(centre, 0u) << "the centre rises by floor(strength x 2 x 65535 / 2^19) = 499";
  std::int32_t lowest = 499;
  std::set<std::int32_t> heights;
  for (int i = -2; i <= 1; ++i) {
    for (int j = -6; j <= 6; ++j) {
      if (i * i + j * j > 39) continue;
      const std::int32_t v = g[static_cast<std::size_t>(45 + i) * 256 + centre + static_cast<std::size_t>(j)];
      heights.insert(v);
      lowest = std::min(lowest, v);
    }
  }
  EXPECT_GT(heights.size(), 5u) << "a shaped ripple, not a flat plateau";
  EXPECT_LT(lowest, 100) << "the troughs reach down near the still level";
  // Cell (45, centre + 1): distance 1, cos(51.2) = 0.5946 -> floor(1.5946 x 65535 x 2000 / 2^19).
  EXPECT_EQ(g[45 * 256 + centre + 1], 398);
}

TEST(SeaWaves, QueuedWavesNeedAStrengthAndBothReaches) {
  struct Case {
    QueuedWave wave;
    bool moves;
  };
  for (const Case& k : {Case{{100, 100, 0, 4, 60000}, false}, Case{{100, 100, 4, 0, 60000}, false},
                        Case{{100, 100, 4, 4, 0}, false}, Case{{100, 100, 4, 4, 60000}, true},
                        Case{{253, 253, 4, 4, 60000}, true}}) {
    SeaWaves w;
    w.queued.push_back(k.wave);
    step_sea_waves(w, 0.04f, {12800.0f, 5000.0f});
    const auto& g = stepped_grid(w);
    const bool moved = std::any_of(g.begin(), g.end(), [](std::int32_t v) { return v != 0; });
    EXPECT_EQ(moved, k.moves) << k.wave.column << " " << k.wave.reach_across << " " << k.wave.reach_down;
    for (std::size_t c = 0; c < 256; ++c) EXPECT_EQ(g[255 * 256 + c], 0) << "the border stays still";
  }
  // The centre of a wave rises by 2 x 65535 x strength / 2^19.
  SeaWaves w;
  w.queued.push_back({100, 100, 4, 4, 60000});
  step_sea_waves(w, 0.04f, {12800.0f, 5000.0f});
  EXPECT_EQ(stepped_grid(w)[100 * 256 + 100], 14999);
}

}  // namespace

namespace {

TEST(Relight, LevelsFromTheGroundLightAndTheBaseColour) {
  struct Case {
    glm::vec3 light;
    float extra;
    glm::vec3 base;
    glm::u8vec3 levels;
  };
  const Case cases[] = {
      {{0.5f, 0.25f, 1.0f}, 0.0f, {1.0f, 1.0f, 1.0f}, {8, 4, 16}},
      {{0.5f, 0.5f, 0.5f}, 0.0f, {0.5f, 2.0f, 0.25f}, {16, 8, 16}},  // base above 1 counts as 1; ratios cap at 1
      {{0.0f, 0.0f, 0.0f}, 0.25f, {1.0f, 1.0f, 1.0f}, {4, 4, 4}},    // the extra light adds
      {{0.9f, 0.9f, 0.9f}, 0.5f, {1.0f, 1.0f, 1.0f}, {16, 16, 16}},  // light + extra capped at 1
      {{0.001f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}, {4, 0, 0}},   // base floor 0.004
      {{1.0f / 32.0f, 3.0f / 32.0f, 0.0f}, 0.0f, {1.0f, 1.0f, 1.0f}, {1, 2, 0}},  // halves away from zero
      {{-1.0f, NAN, 0.0f}, 0.0f, {1.0f, 1.0f, 1.0f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(relit_levels(c.light, c.extra, c.base), c.levels) << c.light.x << " " << c.base.x;
  }
}

TEST(Water, FramesStepAt25ASecondAndCrossFade) {
  EXPECT_FALSE(water_frame(1.0, 0.0, 0, true).shown) << "no frames, no frame step";
  const WaterFrame a = water_frame(1.0, 0.0, 8, false);  // t = 25: frame 25 mod 8 = 1
  EXPECT_TRUE(a.shown);
  EXPECT_EQ(a.frame, 1u);
  EXPECT_EQ(a.next, 2u);
  EXPECT_EQ(a.fade, 0.0f);
  const WaterFrame b = water_frame(0.3, 0.0, 8, true);  // t = 7.5
  EXPECT_EQ(b.frame, 7u);
  EXPECT_EQ(b.next, 0u) << "the last frame fades into the first";
  EXPECT_NEAR(b.fade, 0.5f, 1e-6f);
  EXPECT_EQ(water_frame(0.3, 0.04, 8, true).frame, 0u) << "ORV_WATER_AT moves the clock: t = 8.5";
  for (const double offset : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(water_frame(1.0, offset, 8, true).shown) << "an offset of " << offset << " names no frame";
  }
}

}  // namespace
