// Map records, map loading steps and the ground light lookup.
#include "world/maps/map_loading.hpp"
#include "world/maps/map_records.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include "engine/log/log.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/terrain_writer.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace orv::world;
using orv::terrain::kCells;

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends and a loader can read it
// straight after.
void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Collects the world target's log lines for as long as the object lives. The layer's callback
// holds a pointer to this object, so the destructor must remove the layer before the list goes
// away. The mutex keeps a record that arrives from another thread from changing the list while
// has() searches it.
struct WorldLog {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  WorldLog() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != "orv_client::world") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~WorldLog() { engine::log::remove_layer(id); }
  bool has(const std::string& line) {
    std::lock_guard lock(mutex);
    // Compares whole lines, so an expected message must match to the last character, numbers and
    // paths included.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// ---- map records ---------------------------------------------------------------------------------

TEST(MapRecords, LookupsByMapNumber) {
  // The record's folder and the data folder are kept apart because they can differ: map 82 has
  // folder 3 in its record, yet its files are looked for under 82. For the other shared records,
  // such as maps 32 and 36, the two agree.
  struct Case {
    std::uint16_t map;
    std::uint32_t folder;
    std::uint32_t data_folder;
    std::uint8_t grass;
    std::array<std::uint8_t, 3> fog;
  };
  const Case cases[] = {
      {0, 1, 1, 1, {10, 20, 14}},   {12, 12, 12, 1, {0, 0, 0}},   {32, 10, 10, 1, {0, 0, 0}},
      {10, 11, 11, 0, {3, 25, 44}}, {36, 25, 25, 0, {30, 40, 40}}, {82, 3, 82, 1, {0, 0, 10}},
      {83, 1, 83, 1, {12, 28, 32}}, {47, 47, 47, 1, {0, 0, 0}},    {2, 3, 3, 1, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    const auto r = map_record(c.map);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->map, c.map) << "the number asked for";
    EXPECT_EQ(r->folder, c.folder);
    EXPECT_EQ(data_folder_number(*r), c.data_folder);
    EXPECT_EQ(r->grass, c.grass);
    EXPECT_EQ(r->fog_colour, c.fog);
    EXPECT_EQ(r->tile_textures.size(), kTileStemCount);
  }
  EXPECT_EQ(map_record(12)->display_name, map_record(11)->display_name) << "a range shares its record";
  EXPECT_EQ(map_record(0)->display_name, "Quellmira");
  EXPECT_EQ(map_record(1)->display_name, "Map 1") << "a marked placeholder name";
  for (std::uint16_t unknown : {5, 35, 40, 43, 44, 51, 63, 65, 84, 65535}) EXPECT_FALSE(map_record(unknown)) << unknown;

  // The fog band is optional, so its presence is asserted before it is read; map 30 shows a record
  // without one.
  ASSERT_TRUE(map_record(29)->fog_band);
  EXPECT_FLOAT_EQ(map_record(29)->fog_band->end, 1150.0f);
  EXPECT_FALSE(map_record(30)->fog_band);
  EXPECT_EQ(map_record(7)->tile_textures[5], "") << "the underwater map has no water tiles";
  EXPECT_EQ(map_record(6)->tile_textures[5], "TileWater01");
  EXPECT_EQ(map_record(6)->tile_textures[13], "TileRock07");
}

TEST(MapRecords, AvailableWhenTheDataFolderExists) {
  orv::test::TempDir dir;
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", (dir / "data").string()).set("ORV_OVERLAY", (dir / "overlay").string());
  fs::create_directories(dir / "data/world38");        // map 37, found whatever its letter case
  fs::create_directories(dir / "overlay/World82");     // map 82 only in the overlay, under its own number
  fs::create_directories(dir / "data/World3");         // folder 3: map 2 (and not map 82)
  EXPECT_TRUE(map_name(37));
  EXPECT_TRUE(map_name(82));
  EXPECT_EQ(map_name(82)->folder, 3u);
  EXPECT_TRUE(map_name(2));
  EXPECT_FALSE(map_name(0)) << "World1 is not installed";
  EXPECT_FALSE(map_name(83)) << "map 83 needs World83, not its record's World1";
  EXPECT_FALSE(map_name(5)) << "no record";

  // The predicate stands in for the check on disk and accepts the first folder offered, so the
  // list holds just the name that was asked about. Map 12 asks for World12, though no such folder
  // exists here.
  std::vector<std::string> asked;
  map_name_where(12, [&](std::string_view f) { asked.emplace_back(f); return true; });
  EXPECT_EQ(asked, std::vector<std::string>{"World12"});
}

// An empty set of allowed content shuts map 64, and either its own name or "all" opens it. Map 63
// passes with the empty set, so the gate is not a general one.
TEST(MapRecords, DuelArenaBehindItsContentGate) {
  EXPECT_FALSE(map_content_allowed(64, {}));
  EXPECT_TRUE(map_content_allowed(64, {"duel_arena"}));
  EXPECT_TRUE(map_content_allowed(64, {"all"}));
  EXPECT_TRUE(map_content_allowed(63, {}));
}

// Map 30 follows the flag: with it false, the number 2 still gives the plain stem. Map 34 follows
// the number, where 1 and 2 pick the stem ending in that digit and 3 falls back to the plain one.
// Map 0 keeps the plain stem whatever the state.
TEST(MapRecords, LightStemByWarLight) {
  EXPECT_EQ(light_stem_for(30, {true, 0}), "TerrainLight2");
  EXPECT_EQ(light_stem_for(30, {false, 2}), "TerrainLight");
  EXPECT_EQ(light_stem_for(34, {false, 1}), "TerrainLight1");
  EXPECT_EQ(light_stem_for(34, {true, 2}), "TerrainLight2");
  EXPECT_EQ(light_stem_for(34, {false, 3}), "TerrainLight");
  EXPECT_EQ(light_stem_for(0, {true, 1}), "TerrainLight");
}

// ---- ground light lookup ---------------------------------------------------------------------------

TerrainMap lit_map() {
  TerrainMap map;
  map.terrain.light.resize(kCells);
  // Red is the column divided by 100, so a sampled red tells which columns were blended. Green
  // stays at 0.25, which gives the dynamic light test something to subtract from.
  for (std::size_t i = 0; i < kCells; ++i)
    map.terrain.light[i] = glm::vec3(static_cast<float>(i % 256) / 100.0f, 0.25f, 0.0f);  // red rises with x
  return map;
}

TEST(TerrainLightAt, BilinearOverTheGridClampedToItsLastCell) {
  const TerrainMap map = lit_map();
  // Cells are 100 units wide: x 1050 is column 10.5, halfway between 0.10 and 0.11, hence 0.105. y
  // 300 falls exactly on row 3.
  EXPECT_NEAR(terrain_light_at(map, 1050.0f, 300.0f).x, 0.105f, 1e-5f);
  // 25500 would be column and row 255, but the lookup stops at 254. Exact equality holds because
  // the clamped position has no fraction left to blend.
  EXPECT_EQ(terrain_light_at(map, 25500.0f, 25500.0f), map.terrain.light[254 * 256 + 254]);
  EXPECT_EQ(terrain_light_at(map, 99999.0f, 0.0f), map.terrain.light[254]);
  EXPECT_EQ(terrain_light_at(map, -50.0f, -1e9f), map.terrain.light[0]) << "negative samples column and row 0";
  EXPECT_FLOAT_EQ(terrain_light_at(map, 25000.0f, 0.0f).x, 2.5f) << "above 1 passes through";
}

TEST(TerrainLightAt, DynamicTableAddsPerCorner) {
  TerrainMap map = lit_map();
  add_dynamic_light(map.dynamic, 11, 3, {1.0f, 0.0f, 0.0f});
  add_dynamic_light(map.dynamic, 11, 3, {0.0f, -1.0f, 0.0f});
  add_dynamic_light(map.dynamic, 300, 3, {5.0f, 5.0f, 5.0f});  // off the grid: ignored
  // Both adds at column 11, row 3 merge into one entry of (1, -1, 0), and the one at column 300
  // leaves no entry.
  ASSERT_EQ(map.dynamic.points.size(), 1u);

  // x 1100, y 300 is exactly that corner, so its entry counts in full: red 0.11 + 1, and green
  // 0.25 - 1 = -0.75, which is raised to 0.
  const glm::vec3 at_corner = terrain_light_at(map, 1100.0f, 300.0f);
  EXPECT_NEAR(at_corner.x, 0.11f + 1.0f, 1e-5f);
  EXPECT_EQ(at_corner.y, 0.0f) << "raised to 0, not below";
  const glm::vec3 between = terrain_light_at(map, 1050.0f, 350.0f);
  EXPECT_NEAR(between.x, 0.105f + 0.25f, 1e-5f) << "a quarter of the corner's entry halfway on both axes";
  EXPECT_NEAR(terrain_light_at(map, 1300.0f, 300.0f).x, 0.13f, 1e-5f) << "no entry there";

  clear_dynamic_light(map.dynamic);
  EXPECT_TRUE(dynamic_light_empty(map.dynamic));
  EXPECT_EQ(find_dynamic_light(map.dynamic, 11, 3), nullptr);
  EXPECT_NEAR(terrain_light_at(map, 1100.0f, 300.0f).x, 0.11f, 1e-6f);
}

// ---- map loading -------------------------------------------------------------------------------------

TEST(MapLoading, NormalsShadeBySlope) {
  EXPECT_FLOAT_EQ(normal_light_factor({0, 0, 1}), 1.0f);
  EXPECT_FLOAT_EQ(normal_light_factor({0, 1, 0}), 0.0f);
  EXPECT_FLOAT_EQ(normal_light_factor({1, 0, 0}), 1.0f);

  // A steep grid falling towards +y faces away from the light; the last row adds nothing.
  std::vector<float> heights(kCells);
  // Each row lies 1000 lower than the one before, over a cell of 100. The edges (100, 0, 0) and
  // (0, 100, -1000) have the cross product (0, 1e5, 1e4), whose length is the len below. The
  // factor 2 comes from the two normals each cell adds.
  for (std::size_t i = 0; i < kCells; ++i) heights[i] = -1000.0f * static_cast<float>(i / 256);
  NormalsCache cache;
  add_height_normals(cache, heights);
  ASSERT_EQ(cache.normals.size(), kCells);
  const glm::vec3 n = cache.normals[10 * 256 + 7];
  const float len = std::sqrt(1.0e10f + 1.0e8f);
  EXPECT_NEAR(n.x, 0.0f, 1e-6f);
  EXPECT_NEAR(n.y, 2.0f * 1.0e5f / len, 1e-5f);
  EXPECT_NEAR(n.z, 2.0f * 1.0e4f / len, 1e-5f);
  EXPECT_EQ(cache.normals[255 * 256 + 3], glm::vec3(0.0f));

  std::vector<glm::vec3> light(kCells, glm::vec3(1.0f));
  // The count is of vertices whose factor is below 0.8. Here that is the whole grid: the slope
  // gives 0 and the last row's zero normals give 0.5.
  EXPECT_EQ(shade_light_grid(light, cache), kCells);
  EXPECT_EQ(light[10 * 256 + 7].x, 0.0f) << "clamped at 0";
  EXPECT_FLOAT_EQ(light[255 * 256].x, 0.5f) << "a zero normal gives the factor 0.5";
}

TEST(MapLoading, NormalsCacheSeedsOnceAndSumsInLoadOrder) {
  SharedNormals shared;
  int seeded = 0;
  // Counts its calls, to show that the seed heights are asked for on the first load only and the
  // sum is kept in the shared cache afterwards.
  const HeightSource seed = [&]() -> std::optional<std::vector<float>> {
    ++seeded;
    return std::vector<float>(kCells, 0.0f);
  };
  const std::vector<float> flat(kCells, 7.0f);
  std::vector<glm::vec3> light(kCells, glm::vec3(0.5f));
  WorldLog log;
  // The light starts at 0.5, already under 0.8, yet only 256 vertices are counted, so the count
  // goes by the normal's factor and not by the resulting light.
  EXPECT_EQ(shade_with_normals(shared, flat, light, seed), 256u) << "only the last row, whose normals are zero";
  shade_with_normals(shared, flat, light, seed);
  EXPECT_EQ(seeded, 1);
  EXPECT_FLOAT_EQ(shared.cache.normals[0].z, 6.0f) << "seed plus two loads, two normals each";
  // The summed normal has a z of 6, but the factor is capped at 1, so shading twice leaves the
  // light unchanged.
  EXPECT_FLOAT_EQ(light[0].x, 0.5f);
  EXPECT_TRUE(log.has("world: terrain normals summed over the maps loaded, 256 vertices below 0.8 light"));
}

TEST(MapLoading, RaisedTilesAndWalkMaps) {
  orv::terrain::Terrain t;
  t.heights.assign(kCells, 3.0f);
  t.attributes.assign(kCells, 0);
  // Only the bit 0x40 marks a tile: 0x41 has it beside another bit and is raised, 0x04 lacks it
  // and keeps its height.
  t.attributes[5] = 0x40;
  t.attributes[6] = 0x41;
  t.attributes[7] = 0x04;
  EXPECT_EQ(raise_marked_tiles(t), 2u);
  EXPECT_EQ(t.heights[5], 1200.0f);
  EXPECT_EQ(t.heights[6], 1200.0f);
  EXPECT_EQ(t.heights[7], 3.0f);

  // A walk map is three leading bytes and then one byte per cell, 65,539 in all. Byte 3 is
  // therefore the first cell and the file's last byte the last cell.
  std::vector<std::uint8_t> file(kCells + 3, 0);
  file[3] = 9;
  file.back() = 8;
  const auto grid = walk_map_grid(file);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->size(), kCells);
  EXPECT_EQ(grid->front(), 9);
  EXPECT_EQ(grid->back(), 8);
  EXPECT_FALSE(walk_map_grid(std::vector<std::uint8_t>(kCells + 2, 0))) << "65,538 bytes are not a full grid";
  EXPECT_FALSE(walk_map_grid(std::vector<std::uint8_t>(100, 0)));
}

TEST(MapLoading, ClearColourFromTheFogBytes) {
  const engine::Color c = map_clear_colour(*map_record(10));
  EXPECT_EQ(c, engine::Color::srgb(3 / 255.0f, 25 / 255.0f, 44 / 255.0f));
}

// A map folder written with the configured keys.
class MapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    env.set("ORV_DATA", (dir / "Data").string()).set("ORV_OVERLAY", (dir / "Overlay").string());
    // With no bundle folder set, walk maps are looked for under the user folder, which points into
    // the temporary directory.
    env.set("XDG_DATA_HOME", (dir / "user").string()).unset("ORV_BUNDLE_DATA");
    // The fixtures encode with the same configured keys the loader uses, so the files written here
    // can be read back.
    keys = *orv::terrain::terrain_keys_from_settings();
  }
  // Map 30's folder 31: flat ground, a grey light map, a red siege light map of another size when
  // asked, and tiles 0x40 at index 70.
  void write_map(bool siege_light_ok) {
    const fs::path folder = dir / "Data/World31";
    // A height byte of 4 loads as 6.0, the ground level the tests compare against.
    write(folder / "TerrainHeight.OZB", orv::fixtures::height_file_8([](int, int) { return 4; }));
    std::vector<std::uint8_t> layer(kCells, 0), tiles(kCells, 0);
    tiles[70] = 0x40;
    write(folder / "EncTerrain31.map", orv::fixtures::terrain_map_file(layer, layer, layer, keys));
    write(folder / "EncTerrain31.att", orv::fixtures::attribute_file(tiles, false, keys));
    // 102 / 255 is 0.4, which tells this light map from the siege one, whose red is 1.
    const auto grey = orv::fixtures::light_image_pixels([](int, int) { return glm::u8vec3(102, 102, 102); });
    write(folder / "TerrainLight.OZJ", orv::fixtures::ozj_file(grey, 256, 256, false));
    // Green carries the column and blue the row, so a flipped or transposed load would show in the
    // values.
    const auto red = orv::fixtures::light_image_pixels([](int c, int r) {
      return glm::u8vec3(255, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r));
    });
    if (siege_light_ok) write(folder / "TerrainLight2.OZJ", orv::fixtures::ozj_file(red, 256, 256, false));
    else write(folder / "TerrainLight2.OZJ", orv::fixtures::ozj_file(std::vector<std::uint8_t>(128 * 128 * 4, 255), 128, 128, false));
  }
  orv::test::TempDir dir;
  orv::test::ScopedEnv env;
  orv::terrain::TerrainKeys keys;
};

TEST_F(MapFiles, LoadWithTheSiegeLightWallsAndRaisedTiles) {
  write_map(true);
  std::vector<std::uint8_t> walls(kCells + 3, 0);
  walls[3 + 80] = 0x40;  // the server's walls replace the grid, then the marked tiles rise
  write(dir / "user/orv-client/maps/Terrain31.att", walls);  // the per-user folder's: no install folder
  WorldLog log;

  const auto loaded = load_map_terrain(*map_record(30), kLightStem2);
  ASSERT_TRUE(loaded.terrain);
  const auto& t = *loaded.terrain;
  // Tile 70 was 0x40 in the map's own attributes and reads 0 here, so the walls replaced the grid
  // and were not merged into it. Raising ran afterwards: index 80 is at 1200 and index 70 stays on
  // the ground.
  EXPECT_EQ(t.attributes[70], 0);
  EXPECT_EQ(t.heights[80], 1200.0f);
  EXPECT_EQ(t.heights[70], 6.0f);
  // The siege light map is laid out as the terrain's own light map: column c, row r.
  EXPECT_NEAR(t.light[3 * 256 + 200].y, 200 / 255.0f, 1e-6f);
  EXPECT_NEAR(t.light[3 * 256 + 200].z, 3 / 255.0f, 1e-6f);
  EXPECT_TRUE(log.has("world: Map 30 light map TerrainLight2"));
  EXPECT_TRUE(log.has("world: 1 raised-height vertices raised to 1200 in Map 30"));

  // The same file read for a rebuild in place gives the same grid.
  const LightGrid relit = relight_grid(*map_record(30), kLightStem2);
  EXPECT_EQ(relit[3 * 256 + 200], t.light[3 * 256 + 200]);
}

TEST_F(MapFiles, MissingAlternativesFallBack) {
  write_map(false);
  WorldLog log;
  // Two files fall back in one load: the siege light has the wrong size and the walk map is
  // absent. The terrain still loads, and each fallback leaves its own log line.
  const auto loaded = load_map_terrain(*map_record(30), kLightStem2);
  ASSERT_TRUE(loaded.terrain);
  EXPECT_NEAR(loaded.terrain->light[1000].x, 0.4f, 1e-6f) << "the 128 x 128 siege light is refused";
  const std::string folder = (dir / "Data/World31").string();
  EXPECT_TRUE(log.has("world: no TerrainLight2 in " + folder + "; TerrainLight stays"));
  EXPECT_TRUE(log.has((dir / "user/orv-client/maps/Terrain31.att").string() +
                      " missing (run server/fetch-maps.sh); walls may not match the server"));
  EXPECT_NEAR(relight_grid(*map_record(30), kLightStem2)[1000].x, 0.4f, 1e-6f) << "the plain light map";
  // Nothing was written for map 31, so the grid comes back filled with 1.0 and not empty.
  EXPECT_EQ(relight_grid(*map_record(31), kLightStem1)[1000], glm::vec3(1.0f)) << "no light map at all: white";

  EXPECT_FALSE(load_map_terrain(*map_record(0), kLightStem).terrain) << "no terrain files";
  // The folder is reported even when the terrain is not, so a caller can still name where it
  // looked.
  EXPECT_EQ(load_map_terrain(*map_record(0), kLightStem).folder, dir / "Data/World1");
}

// The server's walk maps: the install folder's "maps" when there is an install folder, else the
// per-user folder's; never the game-data folder's.
TEST_F(MapFiles, TheWalkMapsLieInTheInstallFolderElseThePerUserFolder) {
  EXPECT_EQ(maps_dir(), dir / "user/orv-client/maps");
  std::vector<std::uint8_t> walls(kCells + 3, 0);
  walls[3 + 5] = 4;
  // A decoy in the game-data folder: if it were read, the override below would succeed.
  write(dir / "Data/maps/Terrain31.att", walls);
  orv::terrain::Terrain terrain;
  EXPECT_FALSE(load_walk_map_override(terrain, maps_dir() / "Terrain31.att")) << "the game-data folder's copy is not read";
  fs::create_directories(dir / "bundle/Data");
  env.set("ORV_BUNDLE_DATA", (dir / "bundle").string());
  EXPECT_EQ(maps_dir(), dir / "bundle/maps");
  // maps_dir() only works out a path, so it can name a folder that does not exist.
  EXPECT_FALSE(fs::exists(maps_dir())) << "not made by asking";
}

}  // namespace
