// Per-frame numbers: flickering lights and the dynamic table, clouds, water and doors.
#include "world/objects/clouds.hpp"
#include "world/objects/doors.hpp"
#include "world/render_switches.hpp"
#include "world/terrain/frame_lights.hpp"
#include "world/terrain/water.hpp"
#include "world/xorshift.hpp"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace orv::world;

// ---- flickering lights -------------------------------------------------------------------------

FlickerLight light(std::uint32_t kind, float a, float b, float c, glm::vec3 pos = {0, 0, 0}) {
  // The three colour channels differ, so a swapped or dropped channel shows in the push test,
  // where an aurora at full strength must come out as (1, 0.5, 0.25) with range 3. The light
  // starts as a baked one; tests that need an aurora set animated_only themselves.
  return {kind, a, b, c, 0.0f, pos, {1.0f, 0.5f, 0.25f}, 0.0f, 3.0f, false};
}

TEST(FlickerLights, SeededByTheTwentyFiveHertzTick) {
  // Worked through with shifts 13, 17 and 5: 1 becomes 8193, the right shift changes nothing, and
  // 8193 ^ (8193 << 5) is 270369.
  EXPECT_EQ(xorshift32(1), 270369u);
  EXPECT_EQ(flicker_seed(0.0f), 0x2545F491u);
  EXPECT_EQ(flicker_seed(0.039f), flicker_seed(0.0f)) << "one tick lasts 40 ms";
  // At 25 ticks a second, 0.04 s is tick 1. Tick 0 leaves only the constant 0x2545F491, which
  // keeps the seed non-zero; xorshift would stay at zero for ever from a zero seed.
  EXPECT_EQ(flicker_seed(0.04f), 0x9E3779B9u ^ 0x2545F491u);
  // Times before zero fall on tick 0 instead of wrapping to a huge unsigned tick.
  EXPECT_EQ(flicker_seed(-5.0f), flicker_seed(0.0f));
  EXPECT_FLOAT_EQ(flicker_draw(0, 1), unit_draw(270369u));
  // 270369 modulo 10,000 is 369, and 369 / 10,000 is 0.0369.
  EXPECT_FLOAT_EQ(unit_draw(270369u), 0.0369f);
}

TEST(FlickerLights, LevelsAndStrengths) {
  EXPECT_FLOAT_EQ(flicker_level(light(0, 0.7f, 0, 0), 0.9f, 0), 0.7f);
  // Kind 2 goes from a to b by the draw: 0.3 + 0.5 x 0.3 = 0.45. Kind 0 above ignores the draw and
  // stays at a.
  EXPECT_FLOAT_EQ(flicker_level(light(2, 0.3f, 0.6f, 0), 0.5f, 0), 0.45f);
  // For kind 3 the draw times a decides first: 0.2 x 3 = 0.6 is below 1, so the level is 0.9 + 0.6
  // x 0.9 = 1.44. The next check draws 0.5, whose product 1.5 puts the light out.
  EXPECT_FLOAT_EQ(flicker_level(light(3, 3.0f, 0.9f, 1.8f), 0.2f, 0), 0.9f + 0.2f * 0.9f * 3.0f);
  EXPECT_FLOAT_EQ(flicker_level(light(3, 3.0f, 0.9f, 1.8f), 0.5f, 0), 0.0f) << "r a >= 1: dark this tick";
  FlickerLight wave = light(1, 0.002f, 0.35f, 0.65f);
  wave.param = 100.0f;
  wave.angle_z = 10.0f;
  // The phase offset 100 x 10 = 1000 is added to the clock's 500, so the sine is taken at 3.0 and
  // the level is about 0.699. The draw plays no part in this kind.
  EXPECT_NEAR(flicker_level(wave, 0.0f, 500.0f), std::sin((1000.0f + 500.0f) * 0.002f) * 0.35f + 0.65f, 1e-6f);

  // The mean of 0.3 and 0.6 is 0.45, already in the baked light, so level 0.6 adds 0.15 and level
  // 0.3 takes 0.15 away. Adding the whole level would count the baked part twice.
  EXPECT_NEAR(flicker_strength(light(2, 0.3f, 0.6f, 0), 0.6f), 0.15f, 1e-6f) << "only the swing over the baked mean";
  EXPECT_NEAR(flicker_strength(light(2, 0.3f, 0.6f, 0), 0.3f), -0.15f, 1e-6f);
  FlickerLight aurora = light(1, 0.001f, 0.35f, 1.0f);
  aurora.animated_only = true;
  // An aurora has no baked share to subtract, so its whole level counts, and a negative level
  // stops at 0 instead of darkening the ground.
  EXPECT_FLOAT_EQ(flicker_strength(aurora, -0.2f), 0.0f);
  EXPECT_FLOAT_EQ(flicker_strength(aurora, 0.8f), 0.8f);
}

TEST(FlickerLights, PushedNearTheHeroOnly) {
  FlickerLight aurora = light(0, 1.0f, 0, 0, {0, 0, 0});
  aurora.animated_only = true;
  // The two baked lights sit on either side of the reach: 2,400 units still counts. The aurora
  // lies at the hero's feet, so distance can't be what keeps it out of the first call.
  const FlickerLight lights[] = {light(0, 1.0f, 0, 0, {2400, 0, 0}), light(0, 1.0f, 0, 0, {2401, 0, 0}), aurora};
  std::vector<FrameLight> out;
  // The return value is not the number of entries: this call adds one light and returns 0, the
  // enhanced call below adds two and returns 1.
  EXPECT_EQ(push_flicker_lights(lights, 1.0f, {0, 0}, false, out), 0u);
  ASSERT_EQ(out.size(), 1u) << "the light 2,401 units away is skipped, the aurora waits for the enhanced look";
  EXPECT_EQ(out[0].colour, glm::vec3(0.0f)) << "a steady baked light adds nothing per frame";
  out.clear();
  EXPECT_EQ(push_flicker_lights(lights, 1.0f, {0, 0}, true, out), 1u);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].colour, glm::vec3(1.0f, 0.5f, 0.25f));
  EXPECT_FLOAT_EQ(out[1].range, 3.0f);

  // Two clients at the same clock flicker alike.
  const FlickerLight fire[] = {light(2, 0.3f, 0.6f, 0, {10, 10, 0}), light(2, 0.3f, 0.6f, 0, {20, 10, 0})};
  std::vector<FrameLight> a, b;
  push_flicker_lights(fire, 12.34f, {0, 0}, false, a);
  push_flicker_lights(fire, 12.34f, {0, 0}, false, b);
  EXPECT_TRUE(same_frame_lights(a, b));
  // Both fires share kind, range of levels and base colour, so only the draws can make their
  // colours differ.
  EXPECT_NE(a[0].colour, a[1].colour) << "each light draws with its own index";
}

TEST(FrameLights, ListComparison) {
  const FrameLight l{1, 2, {3, 4, 5}, 6};
  const std::vector<FrameLight> one = {l};
  EXPECT_TRUE(same_frame_lights(one, one));
  EXPECT_TRUE(same_frame_lights({}, {}));
  EXPECT_FALSE(same_frame_lights(one, {}));
  std::vector<FrameLight> nan = {l};
  nan[0].range = std::nanf("");
  // The list is compared with itself, so a shortcut by address or by raw bytes would wrongly call
  // it equal. With a NaN in it, a list counts as changed at every comparison.
  EXPECT_FALSE(same_frame_lights(nan, nan)) << "a NaN compares unequal";
}

TEST(FrameLights, DynamicTableFromTheFrameLights) {
  DynamicLightTable table;
  // Range 0.5 at (1,050, 1,050): the nearest grid points lie 0.707 tiles away.
  const FrameLight between[] = {{1050, 1050, {1, 1, 1}, 0.5f}};
  fill_dynamic_light(table, between);
  EXPECT_TRUE(dynamic_light_empty(table));

  // Positions are divided by 100 to reach the grid. The first light sits at column -0.3, off the
  // map, yet still reaches column 0 with weight 1.2 / 1.5 = 0.8 and column 1 with 0.2 / 1.5;
  // column 2 is 2.3 away, past its range. The second has a negative colour, which must survive as
  // darkening: -1 at its own point and -0.5 one tile away.
  const FrameLight edge[] = {{-30, 0, {1, 0, 0}, 1.5f}, {1000, 1000, {0, -1, 0}, 2.0f}};
  fill_dynamic_light(table, edge);
  ASSERT_TRUE(find_dynamic_light(table, 0, 0));
  EXPECT_NEAR(find_dynamic_light(table, 0, 0)->x, (1.5f - 0.3f) / 1.5f, 1e-6f);
  EXPECT_NEAR(find_dynamic_light(table, 1, 0)->x, (1.5f - 1.3f) / 1.5f, 1e-6f);
  EXPECT_FALSE(find_dynamic_light(table, 2, 0));
  EXPECT_FLOAT_EQ(find_dynamic_light(table, 10, 10)->y, -1.0f);
  EXPECT_FLOAT_EQ(find_dynamic_light(table, 11, 10)->y, -0.5f);

  fill_dynamic_light(table, {});
  EXPECT_TRUE(dynamic_light_empty(table)) << "each fill starts from an empty table";
}

TEST(FrameLights, EasedGroundAndPassCorners) {
  EXPECT_FLOAT_EQ(ease_ground_light(0.3f), 0.3f);
  // Up to 0.3 light passes unchanged; above that the excess is squeezed towards a ceiling of 0.6.
  // For 1.0 the excess 0.7 gives 0.3 + 0.3 x (1 - e^-2.333) = 0.5709. Negative light is not eased.
  EXPECT_NEAR(ease_ground_light(1.0f), 0.3f + 0.3f * (1.0f - std::exp(-7.0f / 3.0f)), 1e-6f);
  EXPECT_LT(ease_ground_light(100.0f), 0.6f + 1e-6f);
  EXPECT_FLOAT_EQ(ease_ground_light(-2.0f), -2.0f);

  const PassCornerLight eased = pass_corner_light(glm::vec3(0.2f), glm::vec3(1.0f), false);
  // Only the dynamic part is eased, before it is added to the base: 0.2 + 0.5709 = 0.7709, and the
  // pass adds what exceeds the base. Easing the sum 1.2 instead would give a smaller addition of
  // about 0.385.
  EXPECT_NEAR(eased.add.x, 0.5709f, 1e-4f);
  EXPECT_EQ(eased.mul, glm::vec3(1.0f));
  EXPECT_TRUE(needs_brightening(eased));
  EXPECT_FALSE(needs_darkening(eased));
  const PassCornerLight raw = pass_corner_light(glm::vec3(0.2f), glm::vec3(1.0f), true);
  EXPECT_NEAR(raw.add.x, 0.8f, 1e-6f) << "total clamped to 1";
  const PassCornerLight dark = pass_corner_light(glm::vec3(0.8f), glm::vec3(-0.4f), false);
  // The total 0.8 - 0.4 = 0.4 is divided by the base 0.8, so darkening is a factor, where
  // brightening is a sum.
  EXPECT_NEAR(dark.mul.x, 0.5f, 1e-6f);
  EXPECT_TRUE(needs_darkening(dark));
  EXPECT_FALSE(needs_brightening(dark));
  // The divisor has a floor of 0.004, so a black base gives 0 and not the NaN of 0 / 0.
  EXPECT_EQ(pass_corner_light(glm::vec3(0.0f), glm::vec3(0.0f), false).mul, glm::vec3(0.0f)) << "0 / 0.004";

  TerrainMap map;
  map.terrain.light.assign(orv::terrain::kCells, glm::vec3(0.2f));
  add_dynamic_light(map.dynamic, 3, 1, glm::vec3(1.0f));
  // 259 is row 1 x 256 + column 3, the point lit above; index 0 has no dynamic light and must
  // return its base colour with alpha 1.
  const std::uint32_t indexes[] = {259, 0};
  glm::vec4 out[2];
  eased_ground_light(map, indexes, out, false);
  EXPECT_NEAR(out[0].x, 0.7709f, 1e-4f);
  EXPECT_EQ(out[1], glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
  eased_ground_light(map, indexes, out, true);
  EXPECT_EQ(out[0], glm::vec4(1.0f));
  const std::uint32_t past[] = {65536};
  EXPECT_DEATH(eased_ground_light(map, past, out, false), "") << "an index past the light grid is fatal";
}

TEST(FrameLights, LitTilesAndPassGeometry) {
  DynamicLightTable table;
  add_dynamic_light(table, 0, 0, glm::vec3(1.0f));
  add_dynamic_light(table, 252, 10, glm::vec3(1.0f));
  add_dynamic_light(table, 1, 0, glm::vec3(1.0f));
  const auto tiles = lit_tiles(table);
  // A lit grid point touches up to four tiles: its own and those one step back in x, in y and in
  // both. Point (0, 0) has only its own; (252, 10) loses its two tiles in column 252 and keeps
  // (251, 10) and (251, 9); (1, 0) adds (1, 0), since (0, 0) is already listed. The order is that
  // of first discovery.
  const std::vector<glm::ivec2> want = {{0, 0}, {251, 10}, {251, 9}, {1, 0}};
  EXPECT_EQ(tiles, want) << "tiles from 252 on are never lit; each tile once";

  std::vector<std::uint8_t> alpha(orv::terrain::kCells, 0);
  alpha[0] = 1;
  alpha[1] = 2;
  alpha[257] = 3;
  alpha[256] = 4;
  // The corners go round the tile, lowest byte first: (0, 0), (1, 0), (1, 1), (0, 1). Index 257
  // therefore comes before 256.
  EXPECT_EQ(packed_tile_alpha(alpha, 0, 0), 0x04030201u);

  EXPECT_FLOAT_EQ(pass_jitter_offset(5, 6, {100, 200, 0}, 0.0f), 0.0f);
  const float j = pass_jitter_offset(5, 6, {100, 200, 0}, 2.0f);
  EXPECT_GE(j, -2.0f);
  EXPECT_LE(j, 2.0f);
  // The offset depends on its arguments alone, so asking again for the same corner gives the same
  // value.
  EXPECT_EQ(j, pass_jitter_offset(5, 6, {100, 200, 0}, 2.0f));
  std::vector<float> heights(orv::terrain::kCells, 0.0f);
  heights[6 * 256 + 5] = 40.0f;
  // The corner is 500, 600 in the world; less the origin it is 400, 400. Its height is 40 - 10 +
  // 1.5 = 31.5.
  const glm::vec3 p = pass_corner_position(5, 6, heights, {100, 200, 10}, PassLift{1.5f, 0.0f});
  EXPECT_EQ(p, glm::vec3(400.0f, 400.0f, 31.5f));
}

TEST(RenderSwitches, NumbersAsAWhole) {
  EXPECT_FLOAT_EQ(parse_switch_number("2.5", 1.0f), 2.5f);
  EXPECT_FLOAT_EQ(parse_switch_number("abc", 1.0f), 1.0f);
  // C's strtof would accept both a leading space and "nan"; here either one gives the fallback.
  EXPECT_FLOAT_EQ(parse_switch_number(" 2", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(parse_switch_number("nan", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(parse_switch_number("-NaN", 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(parse_switch_number(std::nullopt, 0.0f), 0.0f);
}

// ---- clouds -------------------------------------------------------------------------------------------

TEST(Clouds, RowsDriftAndLevels) {
  EXPECT_TRUE(cloud_rows(12).empty());
  ASSERT_EQ(cloud_rows(19).size(), 2u);
  const CloudEmitterRow& dark = cloud_rows(19)[1];
  EXPECT_EQ(cloud_level_colour(cloud_rows(11)[0], 8), glm::vec4(0.1f, 0.1f, 0.1f, 1.0f)) << "level 8: full colour";
  // The level is divided by 8 without a cap, so level 10 gives 1.25 x 0.1 = 0.125.
  EXPECT_EQ(cloud_level_colour(cloud_rows(11)[0], 10), glm::vec4(0.125f, 0.125f, 0.125f, 1.0f));
  // The dark row puts the level into alpha: at level 0 the colour is still white and only alpha is
  // 0.
  EXPECT_EQ(cloud_level_colour(dark, 0), glm::vec4(1, 1, 1, 0));
  EXPECT_FLOAT_EQ(cloud_level_colour(dark, 10).w, 0.375f);
  EXPECT_EQ(cloud_drift(4, 1), 20.0f);
  EXPECT_EQ(cloud_drift(5, 0), -20.0f);
  EXPECT_EQ(cloud_drift(7, 0), 20.0f);
  EXPECT_EQ(cloud_drift(7, 3), -20.0f);
}

TEST(Clouds, EmitterRowsDecideCountsAndSigns) {
  struct Case {
    std::uint32_t folder;
    std::uint16_t type;
    std::size_t sprites;
    int sign;  // +1 all positive, -1 all negative, 0 alternating from +
  };
  // The same kinds lie behind both folders: on folder 19 type 8 less 6 is 2 and drifts backwards
  // like type 2 on folder 11, and type 9 becomes 3 and alternates like type 3. The counts belong
  // to the folder's row, so type 2 emits 20 there and type 8 only 10.
  const Case cases[] = {
      {11, 2, 20, -1}, {11, 3, 10, 0}, {11, 4, 10, +1}, {11, 6, 0, 0},  {19, 7, 10, +1},
      {19, 8, 10, -1}, {19, 9, 5, 0},  {19, 11, 5, -1}, {19, 12, 7, 0}, {19, 5, 0, 0},
      {19, 13, 0, 0},  {12, 2, 0, 0},  {11, 0xFFFF, 0, 0},  // type -1: below every range
  };
  for (const Case& c : cases) {
    const PlacedObject objects[] = {{{0, 0, 0}, {}, 1.0f, c.type}};
    const auto sprites = cloud_sprites(c.folder, objects);
    ASSERT_EQ(sprites.size(), c.sprites) << "folder " << c.folder << " type " << c.type;
    for (std::size_t k = 0; k < sprites.size(); ++k) {
      const int want = c.sign != 0 ? c.sign : (k % 2 == 0 ? 1 : -1);
      EXPECT_EQ(sprites[k].speed > 0.0f ? 1 : -1, want) << "folder " << c.folder << " type " << c.type << " k " << k;
    }
  }
  EXPECT_EQ(cloud_rows_folder_19[1].dark, 1) << "type 12 uses the dark ramp";
  // The wrapped value lies above the row's ranges, which is why type 5 on folder 19 emits nothing.
  EXPECT_EQ(variant_type_minus_6(5), 0xFFFF) << "wraps in 16 bits";
  EXPECT_EQ(cloud_rows_folder_19[1].variant(12), 7);
}

TEST(Clouds, SpritesFromTheEmittersWithAFixedSeed) {
  const PlacedObject objects[] = {
      {{1000, 2000, 50}, {}, 1.0f, 2}, {{0, 0, 0}, {}, 2.0f, 0}, {{0, 0, 0}, {}, 1.0f, 6}};
  const auto sprites = cloud_sprites(11, objects);
  ASSERT_EQ(sprites.size(), 40u) << "types 0..2 emit 20 each; type 6 none on folder 11";
  for (std::size_t j = 0; j < 20; ++j) EXPECT_LT(sprites[j].speed, 0.0f) << "kind 2 drifts at -20 x its factor";
  EXPECT_GT(sprites[20].speed, 0.0f);
  EXPECT_LT(sprites[21].speed, 0.0f);
  // The object's scale enters the factor as a sum, 20 x (2 + 0 to 0.3), so the speed runs from 40
  // to 46.
  EXPECT_GE(sprites[20].speed, 40.0f) << "scale 2 plus up to 0.3";

  // The first sprite's seven draws from the seed 0x12345678.
  Xorshift32 rng{kCloudSeed};
  float u[7];
  // The order of the draws is part of the result: x, y, height, speed, angle, distance, scale.
  // Swapping two or adding one in between changes the values after it.
  for (float& v : u) v = rng.next();
  const CloudSprite& s = sprites[0];
  EXPECT_FLOAT_EQ(s.base.x, 1000.0f + (u[0] * 500.0f - 250.0f));
  EXPECT_FLOAT_EQ(s.base.y, 2000.0f + (u[1] * 500.0f - 250.0f));
  EXPECT_FLOAT_EQ(s.height, 50.0f + 20.0f + u[2] * 20.0f);
  EXPECT_FLOAT_EQ(s.speed, -20.0f * (1.0f + u[3] * 0.3f));
  EXPECT_FLOAT_EQ(s.start_angle, u[4] * 360.0f);
  EXPECT_FLOAT_EQ(s.start_distance, u[5] * 1000.0f);
  EXPECT_FLOAT_EQ(s.scale, 1.8f + u[6] * 0.2f);
  EXPECT_EQ(s.emitter, glm::vec3(1000, 2000, 50));

  const auto again = cloud_sprites(11, objects);
  EXPECT_EQ(again.back().base, sprites.back().base) << "the same map places them identically";

  const PlacedObject nineteen[] = {{{}, {}, 1.0f, 8}, {{}, {}, 1.0f, 9}, {{}, {}, 1.0f, 12}, {{}, {}, 1.0f, 13}};
  const auto others = cloud_sprites(19, nineteen);
  ASSERT_EQ(others.size(), 10u + 5u + 7u);
  EXPECT_EQ(others.back().row, 1u);
  EXPECT_TRUE(cloud_sprites(25, nineteen).empty());
}

// ---- water --------------------------------------------------------------------------------------------

TEST(Water, RippleClock) {
  float timer = 0.0f;
  EXPECT_FALSE(ripple_due(timer, 0.016f, false));
  EXPECT_FALSE(ripple_due(timer, 0.016f, false));
  // The three frames add up to 0.048 s, past the 0.04 s step. The remaining 0.008 s stays in the
  // timer, so the ripples keep their average pace at uneven frame rates.
  EXPECT_TRUE(ripple_due(timer, 0.016f, false));
  EXPECT_NEAR(timer, 0.008f, 1e-6f);
  EXPECT_TRUE(ripple_due(timer, 0.001f, true)) << "the enhanced look moves every frame";
  EXPECT_NEAR(ripple_phase(0.0 + 100.0), 5.2213f, 1e-4f);
  EXPECT_GE(ripple_phase(-1.0), 0.0f);
  EXPECT_FLOAT_EQ(ripple_v(0.5f, 0.0f, 0.0f), 0.5f);
  EXPECT_NEAR(ripple_v(0.5f, 0.0f, 3.14159265f / 2.0f), 0.52f, 1e-6f);
}

TEST(Water, SeaGrid) {
  const auto& indices = sea_indices();
  ASSERT_EQ(indices.size(), kSeaIndices);
  // A row has 50 vertices, so the first quad is 0, 1, 51, 50. It is split along 0-51 and its
  // neighbour along 2-51: the diagonal changes direction from quad to quad.
  EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.begin() + 12),
            (std::vector<std::uint32_t>{0, 1, 51, 0, 51, 50, 1, 2, 51, 2, 52, 51}));
  EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 2499u);

  // The origin moves in steps of two columns, one 100-unit tile: 12850 is tile 128, so 256 - 29 =
  // 227, and 5050 is tile 50, so 100 - 19 = 81.
  EXPECT_EQ(sea_grid_origin(12850.0f, 5050.0f), glm::ivec2(227, 81));
  // The tile is rounded down, not towards zero: -1 is tile -1, giving -2 - 29 = -31, where
  // truncation would give -29.
  EXPECT_EQ(sea_grid_origin(-1.0f, 0.0f), glm::ivec2(-31, -19));
  EXPECT_EQ(sea_height(256, 10, 1234.0, {}), 350.0f);
  EXPECT_EQ(sea_height(10, -1, 1234.0, {}), 350.0f);
  std::vector<std::int32_t> waves(65536, 0);
  waves[10 * 256 + 20] = 40;
  // A wave value counts half, so 40 raises the sea by 20.
  EXPECT_FLOAT_EQ(sea_height(20, 10, 0.0, waves) - sea_height(20, 10, 0.0, {}), 20.0f);
  // Each pair of sines is truncated towards zero before the sum: here -25.79 becomes -25 and the
  // second pair's 37.41 becomes 37, so the height is 350 + 0.25 x 12 = 353. Rounding only the end
  // result would give another height.
  const double a = std::trunc(50.0 * std::sin(1.0 + 2.0) - 50.0 * std::sin(2.0 + 5.0));
  const double b = std::trunc(25.0 * std::sin(10.0 + 5.0) - 25.0 * std::sin(20.0 + 3.0));
  EXPECT_FLOAT_EQ(sea_height(20, 10, 0.0, {}), static_cast<float>(350.0 + 0.25 * (a + b)));

  SeaSurface surface;
  build_sea_surface(surface, {12850.0f, 5050.0f}, 5000.0, waves);
  ASSERT_EQ(surface.positions.size(), kSeaVertices);
  EXPECT_EQ(surface.positions[0].x, 227 * 50.0f);
  EXPECT_EQ(surface.positions[49].z, 350.0f) << "column 276 lies past the grid";
  EXPECT_EQ(surface.fades[0], 0.0f);
  EXPECT_EQ(surface.fades[9 * 50 + 9], 1.0f) << "the tenth vertex in from every border";
  // One vertex nearer the border, t is 8/9 and the fade is t x t x (3 - 2t), about 0.966, so the
  // edge blends in without a visible crease.
  EXPECT_EQ(surface.fades[9 * 50 + 8], 8.0f / 9.0f * 8.0f / 9.0f * (3.0f - 2.0f * 8.0f / 9.0f));

  SeaLayer layer;
  build_sea_layer(layer, surface, {12850.0f, 5050.0f}, true);
  // The extra vertex sits at the given centre, far overhead, with zero colour. The highest index
  // in sea_indices is 2499, so no triangle uses it; it only extends the vertex lists, and the
  // normals must grow with them.
  ASSERT_EQ(layer.positions.size(), kSeaVertices + 1);
  EXPECT_EQ(layer.positions.back(), glm::vec3(12850.0f, 5050.0f, 1100000.0f));
  EXPECT_EQ(layer.colours.back(), glm::vec4(0.0f));
  EXPECT_EQ(layer.colours[0].w, 0.0f);
  EXPECT_EQ(layer.normals.size(), kSeaVertices + 1);
  build_sea_layer(layer, surface, {12850.0f, 5050.0f}, false);
  EXPECT_EQ(layer.colours[9 * 50 + 9], glm::vec4(1.0f));
  EXPECT_EQ(layer.positions.back().z, 1000000.0f);

  SeaWaves field;
  EXPECT_TRUE(current_waves(field).empty()) << "empty until the field has run";
}

// ---- doors --------------------------------------------------------------------------------------------

TEST(Doors, TicksAndRestAngles) {
  float acc = 0.0f;
  EXPECT_EQ(door_ticks(acc, 0.03f), 0u);
  EXPECT_EQ(door_ticks(acc, 0.03f), 1u);
  // The accumulator counts ticks, not seconds: 0.06 s x 25 = 1.5, one tick taken and 0.5 left.
  EXPECT_NEAR(acc, 0.5f, 1e-5f);
  // The fraction is dropped first, then whole turns: 450.7 to 450 to 90.
  EXPECT_EQ(door_rest_angle(450.7f), 90);
  EXPECT_EQ(door_rest_angle(-90.0f), -90) << "the remainder keeps the angle's sign";
  // Converting a NaN to an integer is undefined in C++, so it has to be caught before the cast.
  EXPECT_EQ(door_rest_angle(std::nanf("")), 0);
  EXPECT_TRUE(is_door_type(86));
  EXPECT_FALSE(is_door_type(21));
  EXPECT_EQ(door_sound(86), "Sound/aCastleDoor.wav");
  EXPECT_EQ(door_sound(20), "Sound/aDoor.wav");
}

TEST(Doors, HingedDoorOpensAndTurnsBack) {
  const glm::vec3 rest(500, 500, 0);
  DoorPose pose{rest, 0.0f};
  // At rest angle 0 the yaw is 200 plus half the distance: 99.5 + 200 = 299.5. The closer the
  // hero, the further the door stands from its rest at 360.
  EXPECT_FLOAT_EQ(door_near(20, 0, rest, pose, 199.0f).yaw, 299.5f);
  pose = door_near(20, 0, rest, pose, 0.0f);
  EXPECT_FLOAT_EQ(pose.yaw, 200.0f);
  EXPECT_FLOAT_EQ(door_near(20, 45, rest, DoorPose{rest, 7.0f}, 0.0f).yaw, 7.0f) << "other angles keep the yaw";
  EXPECT_FLOAT_EQ(door_near(20, 270, rest, pose, 100.0f).yaw, 380.0f);
  int ticks = 0;
  // The door may come to rest at 360 as well as at 0, so the yaw is compared modulo a turn. The
  // limit of 100 ends the loop if the door never settles, and the count below then fails.
  while (std::fabs(std::fmod(pose.yaw, 360.0f)) > 1e-3f && ticks < 100) {
    pose = door_close_tick(0, rest, pose);
    ++ticks;
  }
  EXPECT_EQ(ticks, 16) << "160 degrees back at 10 a tick, the shorter way";

  // The yaw read back from the written rotation, the placement's tilt removed.
  const glm::vec3 angles(10.0f, -20.0f, 0.0f);
  EXPECT_NEAR(door_yaw(door_rotation(angles, 299.5f), angles), 299.5f, 1e-2f);
  // 299.5 and -60 are almost the same direction, yet each must come back in its own turn. A
  // rotation matrix could not tell -60 from 300; the sign of a quaternion can.
  EXPECT_NEAR(door_yaw(door_rotation(angles, -60.0f), angles), -60.0f, 1e-2f);
  EXPECT_EQ(door_yaw(door_rotation(angles, 0.0f), angles), 0.0f);
}

TEST(Doors, CastleDoorSlides) {
  const glm::vec3 rest(1000, 1000, 50);
  DoorPose pose = door_near(86, 90, rest, {rest, 90.0f}, 50.0f);
  // A castle door keeps its yaw and moves instead, here 300 units along +y for rest angle 90.
  EXPECT_EQ(pose.translation, glm::vec3(1000, 1300, 50));
  EXPECT_FLOAT_EQ(pose.yaw, 90.0f);
  pose = door_close_tick(90, rest, pose);
  EXPECT_NEAR(pose.translation.y, 1240.0f, 1e-3f) << "20 % of the way back each tick";
  EXPECT_EQ(door_near(86, 45, rest, {rest, 0.0f}, 50.0f).translation, rest) << "no slide direction at 45";
}

}  // namespace
