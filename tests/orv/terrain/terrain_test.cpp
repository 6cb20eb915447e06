/*
 * Covers the path from terrain files to the values looked up in them: height, map, attribute and
 * light bytes go through load_terrain_bytes, and the lookups are then tried on small hand-made
 * grids. Grids are 256 x 256 and stored row by row, so cell (c, r) is at r * 256 + c, and one cell
 * is 100 units wide. Shadow projection, which takes a height grid, and the terrain object files
 * are tested here as well. A refused file gives a false result, but a missing or unusable light
 * image only gives white light.
 */
#include "orv/models/shadow_vertex.hpp"
#include "orv/terrain/terrain.hpp"

#include "fixtures/keys.hpp"
#include "fixtures/terrain_writer.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace orv::terrain;
using namespace orv::fixtures;

// A step of 7 per column and 1000 per row tells the axes apart: cell (2, 3) is 14 + 3000 = 3014,
// while (3, 2) would be 2021.
std::int32_t ramp(int c, int r) { return c * 7 + r * 1000; }

// The cast keeps the low byte, so the values wrap at 256. Different seeds give different patterns,
// which shows up layers that were swapped.
std::vector<std::uint8_t> layer(std::uint8_t seed) {
  std::vector<std::uint8_t> l(kCells);
  for (std::size_t i = 0; i < kCells; ++i) l[i] = static_cast<std::uint8_t>(i * seed + 3);
  return l;
}

// Owns the bytes of one complete, valid terrain. sources() hands out views into these members, so
// the object has to outlive them; tests keep it in a named variable and replace one source at a
// time.
struct Files {
  std::vector<std::uint8_t> height = height_file_24(ramp);
  std::vector<std::uint8_t> map = terrain_map_file(layer(1), layer(5), layer(11), test_terrain_keys());
  std::vector<std::uint8_t> attributes = attribute_file(layer(3), false, test_terrain_keys());
  std::vector<std::uint8_t> light = light_image_pixels([](int c, int r) {
    return glm::u8vec3(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), 255);
  });
  std::optional<RgbaView> light_view() const { return RgbaView{light, 256, 256}; }
  TerrainSources sources() const { return {height, light_view(), map, attributes}; }
};

TEST(Terrain, LoadsAllFourFiles) {
  Files f;
  auto t = load_terrain_bytes(f.sources(), test_terrain_keys());
  ASSERT_TRUE(t) << t.refusal;
  EXPECT_EQ(t.value->heights[0], 0.0f);
  EXPECT_EQ(t.value->heights[3 * 256 + 2], 3014.0f);
  EXPECT_EQ(t.value->layer1, layer(1));
  EXPECT_EQ(t.value->layer2, layer(5));
  EXPECT_EQ(t.value->alpha, layer(11));
  EXPECT_EQ(t.value->attributes, layer(3));
  EXPECT_EQ(t.value->attributes_at_load, layer(3));
  EXPECT_FALSE(t.value->changed);
  // Light cell (column 10, row 20) holds (10, 20, 255) / 255.
  const glm::vec3 l = t.value->light[20 * 256 + 10];
  EXPECT_FLOAT_EQ(l.x, 10.0f / 255.0f);
  EXPECT_FLOAT_EQ(l.y, 20.0f / 255.0f);
  EXPECT_FLOAT_EQ(l.z, 1.0f);
}

TEST(Terrain, HeightFileForms) {
  // 24-bit: bytes (0, 1, 244) are 500 - 500 = 0; (0, 0, 0) is -500.
  auto h24 = height_file_24([](int c, int) { return c == 0 ? 0 : -500; });
  // The first pixel starts at byte 58, highest byte first: 0 * 65536 + 1 * 256 + 244 = 500, from
  // which 500 is taken.
  EXPECT_EQ(h24[58], 0);
  EXPECT_EQ(h24[59], 1);
  EXPECT_EQ(h24[60], 244);
  auto heights = decode_heights(h24);
  ASSERT_TRUE(heights);
  EXPECT_EQ((*heights)[0], 0.0f);
  EXPECT_EQ((*heights)[1], -500.0f);
  EXPECT_TRUE(is_24bit_height_file(h24));

  // One byte more: the 8-bit form from the last 65,536 bytes.
  auto h8 = height_file_8([](int c, int r) { return static_cast<std::uint8_t>(c + r); }, 196667 - 65536);
  // A 24-bit file has 58 + 3 * 65,536 = 196,666 bytes. Length separates the two forms, so one more
  // byte is enough to switch to the other.
  ASSERT_EQ(h8.size(), 196667u);
  heights = decode_heights(h8);
  ASSERT_TRUE(heights);
  // The stored byte is 2 + 1 = 3 and 8-bit heights are scaled by 1.5.
  EXPECT_EQ((*heights)[1 * 256 + 2], 4.5f);

  EXPECT_FALSE(decode_heights(std::vector<std::uint8_t>(65535, 1)));
  EXPECT_TRUE(decode_heights(std::vector<std::uint8_t>(65536, 1)));
}

TEST(Terrain, LightImagesOfOtherShapes) {
  Files f;
  // 128 x 512 has 65,536 pixels: read as 256 runs of 256 all the same.
  auto grid = light_grid(RgbaView{f.light, 128, 512});
  EXPECT_FLOAT_EQ(grid[20 * 256 + 10].y, 20.0f / 255.0f);
  // One row too few, or no image at all, must still give a full grid of white, so that lookups
  // have a value in every cell.
  for (auto bad : {std::optional<RgbaView>{RgbaView{f.light, 256, 255}}, std::optional<RgbaView>{}}) {
    grid = light_grid(bad);
    ASSERT_EQ(grid.size(), kCells);
    EXPECT_EQ(grid[0], glm::vec3(1.0f));
    EXPECT_EQ(grid[kCells - 1], glm::vec3(1.0f));
  }
  // A size that claims the pixels but comes with fewer bytes is white too.
  grid = light_grid(RgbaView{std::span(f.light).first(1000), 256, 256});
  EXPECT_EQ(grid[5], glm::vec3(1.0f));
}

TEST(Terrain, MapFileLengths) {
  Files f;
  auto keys = test_terrain_keys();
  auto sources = f.sources();
  // 196,610 bytes is the shortest map file accepted: three layers of 65,536 and 2 bytes more. Here
  // 3,390 extra bytes follow and must not disturb the last layer. The vector stays in a variable
  // because the sources only view it.
  auto longer = terrain_map_file(layer(1), layer(5), layer(11), keys, 200000 - 196610);
  sources.map_file = longer;
  auto t = load_terrain_bytes(sources, keys);
  ASSERT_TRUE(t) << t.refusal;
  EXPECT_EQ(t.value->alpha, layer(11));
  sources.map_file = std::span(f.map).first(196609);
  EXPECT_FALSE(load_terrain_bytes(sources, keys));
}

TEST(Terrain, AttributeFileForms) {
  auto keys = test_terrain_keys();
  auto word = attribute_file(layer(3), true, keys);
  // 4 bytes of header and two bytes for each of the 65,536 tiles. The result has one byte per
  // tile, as it does for the byte form below.
  ASSERT_EQ(word.size(), 131076u);
  auto tiles = read_terrain_attributes_bytes(word, keys);
  ASSERT_TRUE(tiles);
  EXPECT_EQ(*tiles, layer(3));

  std::vector<std::uint8_t> ones(65536, 1);
  auto bytes = read_terrain_attributes_bytes(attribute_file(ones, false, keys), keys);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, ones);

  // Reading a bare header succeeds with no tiles. The demand for a full grid is made by
  // load_terrain_bytes, not by this reader.
  auto header_only = read_terrain_attributes_bytes(attribute_file({}, false, keys), keys);
  ASSERT_TRUE(header_only);
  EXPECT_TRUE(header_only->empty());
  EXPECT_FALSE(read_terrain_attributes_bytes(std::vector<std::uint8_t>(3, 0), keys));
  EXPECT_FALSE(read_terrain_attributes_bytes({}, keys));
}

TEST(Terrain, ShortAttributeFilesAreRefusedAtLoad) {
  // The walk grid is indexed over all 256 x 256 tiles; a shorter one would be read past its end.
  Files f;
  auto keys = test_terrain_keys();
  for (std::size_t n : {0u, 1000u, 65535u}) {
    auto att = attribute_file(std::vector<std::uint8_t>(n, 0), false, keys);
    auto sources = f.sources();
    sources.attribute_file = att;
    auto t = load_terrain_bytes(sources, keys);
    EXPECT_FALSE(t) << n;
    EXPECT_FALSE(t.refusal.empty());
  }
}

TEST(Terrain, OtherRefusals) {
  Files f;
  auto keys = test_terrain_keys();
  auto sources = f.sources();
  sources.height_file = std::span(f.height).first(65535);
  EXPECT_FALSE(load_terrain_bytes(sources, keys));
  // The sources are built afresh before each case, so that a refusal cannot come from the damage
  // done by the one before.
  sources = f.sources();
  sources.attribute_file = {};
  EXPECT_FALSE(load_terrain_bytes(sources, keys));
  sources = f.sources();
  sources.light.reset();
  auto t = load_terrain_bytes(sources, keys);
  ASSERT_TRUE(t) << "a missing light image is white, not an error";
  EXPECT_EQ(t.value->light[77], glm::vec3(1.0f));
}

TEST(TerrainHeightAt, BilinearWithClamping) {
  Terrain t;
  t.heights.resize(kCells);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) t.heights[r * 256 + c] = static_cast<float>(ramp(c, r));
  // The last row and column are never reached: make them stand out.
  for (int i = 0; i < 256; ++i) t.heights[255 * 256 + i] = t.heights[i * 256 + 255] = 1e6f;
  auto h = [&](int c, int r) { return t.heights[r * 256 + c]; };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Positions are divided by 100 to get tiles. (12750, 100) is column 127.5 on row 1, halfway
  // between 1889 and 1896. (150, 250) is column 1.5, row 2.5: 2007 + 3.5 + 500 = 2510.5. Tiles are
  // clamped to 0 to 254, and a coordinate that is not a number counts as 0.
  struct Case {
    float x, y, want;
  } cases[] = {
      {0, 0, h(0, 0)},
      {12750, 100, (h(127, 1) + h(128, 1)) / 2},
      {30000, -50, h(254, 0)},
      {-500, -1, h(0, 0)},
      {25400, 25400, h(254, 254)},
      {99999, 99999, h(254, 254)},
      {150, 250, h(1, 2) + 0.5f * 7 + 0.5f * 1000},
      {nan, 100, h(0, 1)},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(terrain_height_at(t, c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(terrain_height_at(Terrain{}, 10, 10), 0.0f) << "no grid: no read";
}

TEST(TileOf, RoundsDownAndSaturates) {
  const float inf = std::numeric_limits<float>::infinity();
  // Converting a float outside the int range, or NaN, is undefined in C++, so these inputs need
  // fixed answers: the nearest limit, or 0 for NaN. Rounding down keeps -0.5 out of tile 0, which
  // would otherwise be twice as wide as the rest.
  struct Case {
    float units;
    std::int32_t want;
  } cases[] = {
      {0, 0},
      {99.9f, 0},
      {100, 1},
      {-0.5f, -1},  // down, not toward zero
      {-100, -1},
      {-100.5f, -2},
      {2.1474835e11f, 2147483520},  // the largest float tile below 2^31 stays as it is
      {2.1474836e11f, std::numeric_limits<std::int32_t>::max()},  // 2^31
      {1e12f, std::numeric_limits<std::int32_t>::max()},
      {inf, std::numeric_limits<std::int32_t>::max()},
      {-1e12f, std::numeric_limits<std::int32_t>::min()},
      {-inf, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tile_of(c.units), c.want) << c.units;
}

TEST(TerrainLightAt, BilinearOverTheLightGrid) {
  Terrain t;
  t.light.assign(kCells, glm::vec3(0.0f));
  t.light[1 * 256 + 1] = glm::vec3(1.0f, 2.0f, 4.0f);
  // Only cell (1, 1) is lit. Its weight is 0.75 across and 1 - 0.5 down, which is 0.375, so x is
  // 0.375 and z is 1.5.
  const glm::vec3 l = terrain_light_at(t, 75, 150);  // cell (0, 1), fractions (0.75, 0.5)
  EXPECT_FLOAT_EQ(l.x, 0.75f * 0.5f);
  EXPECT_FLOAT_EQ(l.z, 4.0f * 0.75f * 0.5f);
  EXPECT_EQ(terrain_light_at(t, 100, 100), glm::vec3(1.0f, 2.0f, 4.0f)) << "values above 1 pass";
}

TEST(ShadowVertex, ProjectsSidewaysByHeight) {
  std::vector<float> flat(kCells, 20.0f);
  const glm::mat4 id(1.0f);
  const ModelTransform none;
  // Without a floor the height comes from the grid, 20 here; a given floor replaces it. The result
  // lies 5 above either one, hence 25 and 55.
  auto at = [&](float stretch, std::optional<float> floor, glm::vec3 v, glm::vec3 base) {
    return shadow_vertex(none, stretch, floor, flat, id, v, base);
  };
  EXPECT_EQ(at(1.0f, std::nullopt, {300, 400, 0}, {300, 400, 0}), glm::vec3(300, 400, 25));
  // The sideways push is 2000 * rise / (rise - 4000): a rise of 2000 gives 4,000,000 / -2000 =
  // -2000. The stretch multiplies it, so 0.5 gives -1000.
  EXPECT_EQ(at(1.0f, std::nullopt, {0, 0, 2000}, {0, 0, 0}), glm::vec3(-2000, 0, 25));
  EXPECT_EQ(at(0.5f, std::nullopt, {0, 0, 2000}, {0, 0, 0}), glm::vec3(-1000, 0, 25));
  EXPECT_EQ(at(1.0f, 50.0f, {10, 20, 30}, {0, 0, 0}).z, 55.0f);

  // The model's scale, rotation and translation apply before the projection.
  ModelTransform m{glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), {1000, 1000, 0}, {2, 2, 2}};
  // Scaling makes (10, 0, 0) into (20, 0, 0), the quarter turn makes that (0, 20, 0), and the
  // translation gives (1000, 1020). The vertex has no rise over its base, so no push is added.
  const glm::vec3 p = shadow_vertex(m, 1.0f, 0.0f, flat, id, {10, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(p.x, 1000.0f, 1e-3f);
  EXPECT_NEAR(p.y, 1020.0f, 1e-3f);

  // The shadow-space matrix is applied last.
  const glm::mat4 shift = glm::translate(id, glm::vec3(1, 2, 3));
  EXPECT_EQ(shadow_vertex(none, 1.0f, 0.0f, flat, shift, {0, 0, 0}, {0, 0, 0}), glm::vec3(1, 2, 8));
}

TEST(ShadowVertex, AVertex4000AboveItsBaseStaysFinite) {
  std::vector<float> flat(kCells, 0.0f);
  // The divisor rise - 4000 is zero at 4000 and changes sign beyond it. The bare formula would
  // throw the shadow to about +16,000,000 at 4000.5, but x has to stay negative on both sides.
  for (float rise : {3999.5f, 4000.0f, 4000.5f}) {
    const glm::vec3 p = shadow_vertex({}, 1.0f, std::nullopt, flat, glm::mat4(1.0f), {0, 0, rise}, {0, 0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << rise;
    EXPECT_LT(p.x, 0.0f);
  }
  // Away from the pole the formula is untouched: a rise of 3000 pushes by 2000 * 3000 / -1000.
  const glm::vec3 p = shadow_vertex({}, 1.0f, std::nullopt, flat, glm::mat4(1.0f), {0, 0, 3000}, {0, 0, 0});
  EXPECT_FLOAT_EQ(p.x, -6000.0f);
}

// The cell is split along the diagonal from (0, 0) to (1, 1), and each half is flat. At (50, 25)
// this gives 252.5, where the bilinear blend of terrain_height_at would give 141.25, so the two
// lookups cannot stand in for each other.
TEST(GridHeightTriangle, InterpolatesOverTheCellsTwoTriangles) {
  std::vector<float> h(kCells, 0.0f);
  h[0] = 0;            // (0, 0)
  h[1] = 10;           // (1, 0)
  h[256] = 100;        // (0, 1)
  h[257] = 1000;       // (1, 1)
  // tx >= ty: h00 + (h10 - h00) tx + (h11 - h10) ty.
  EXPECT_FLOAT_EQ(grid_height_triangle(h, 50, 25), 5.0f + 990.0f * 0.25f);
  // tx < ty: h00 + (h01 - h00) ty + (h11 - h01) tx.
  EXPECT_FLOAT_EQ(grid_height_triangle(h, 25, 50), 50.0f + 900.0f * 0.25f);
}

}  // namespace

#include "orv/terrain/terrain_objects.hpp"

namespace {

TEST(TerrainObjects, ReadsRecordsOfEveryVersion) {
  const FxObject objects[] = {{42, {100, 200, 300}, {0, 90, 180}, 1.5f}, {-7, {1, 2, 3}, {4, 5, 6}, 0.25f}};
  const auto cipher = test_chain_cipher();
  // The same two objects must come back from each version 0 to 5, whatever the size of its
  // records. The negative kind shows that the number is read as signed.
  for (std::uint8_t version = 0; version <= 5; ++version) {
    auto read = read_terrain_objects_bytes(terrain_object_file(objects, version, cipher), cipher);
    ASSERT_TRUE(read) << int(version);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].kind, 42);
    EXPECT_EQ((*read)[0].position, glm::vec3(100, 200, 300));
    EXPECT_EQ((*read)[0].rotation, glm::vec3(0, 90, 180));
    EXPECT_EQ((*read)[1].kind, -7);
    EXPECT_EQ((*read)[1].scale, 0.25f);
  }
}

TEST(TerrainObjects, RefusesBadHeadersAndCutRecords) {
  const FxObject two[] = {{1, {}, {}, 1.0f}, {2, {}, {}, 1.0f}};
  const auto cipher = test_chain_cipher();
  // A count of zero is a valid file with no objects, unlike the count of -1 below, which is
  // refused.
  auto empty = read_terrain_objects_bytes(terrain_object_file({}, 2, cipher), cipher);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(read_terrain_objects_bytes(terrain_object_file(two, 6, cipher), cipher)) << "version 6";
  EXPECT_FALSE(read_terrain_objects_bytes(terrain_object_file(two, 2, cipher, std::int16_t{-1}), cipher));
  EXPECT_FALSE(read_terrain_objects_bytes(std::vector<std::uint8_t>(3, 0), cipher));

  // Version 3 with two records needs 4 + 2 x 45 bytes: one less is refused, one more ignored.
  auto file = terrain_object_file(two, 3, cipher);
  // 4 bytes of header and 2 * 45 of records make 94, so a cut to 93 leaves the second record
  // incomplete.
  ASSERT_EQ(file.size(), 4u + 2 * 45);
  EXPECT_FALSE(read_terrain_objects_bytes(std::span(file).first(file.size() - 1), cipher));
  file.push_back(0x99);
  EXPECT_TRUE(read_terrain_objects_bytes(file, cipher));
  // A count far beyond the bytes is refused before anything is reserved.
  EXPECT_FALSE(read_terrain_objects_bytes(terrain_object_file(two, 0, cipher, std::int16_t{32767}), cipher));
}

}  // namespace
