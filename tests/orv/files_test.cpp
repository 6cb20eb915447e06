/*
 * Runs the model cache and the terrain loader over files that each test writes into its own
 * temporary game-data folder. The fixture points the environment at that folder and fetches the
 * keys the files are scrambled with, so it must be set up before a file is written. The results
 * are checked together with the log lines, as a refusal must say why while a missing file stays
 * silent.
 */
#include "orv/models/bmd_files.hpp"
#include "orv/terrain/terrain_files.hpp"

#include "engine/log/log.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/terrain_writer.hpp"
#include "orv/bytes/chain_cipher.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using namespace orv::fixtures;

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so it is flushed and closed here and a reader on the next line sees
  // the whole file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Collects the messages of one log target for as long as it lives. The layer holds a pointer to
// this object, so the destructor has to remove it before the members go. Declare it after the
// files are written and before the calls whose lines are counted.
struct Lines {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  Lines() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      // Lines of other targets would upset the exact counts the tests make.
      if (r.target != "orv_client::orv") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~Lines() { engine::log::remove_layer(id); }
};

// A game-data folder of its own, with the built-in keys (the files here are made with them).
class OrvFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test binaries that run side by side apart, and the test name separates
    // tests within one process. A folder left by an earlier run under the same id is removed
    // first.
    root = fs::path(::testing::TempDir()) / ("orv_data_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Data");
    setenv("ORV_DATA", (root / "Data").c_str(), 1);
    // The overlay folder is named but not created, so an overlay set in the caller's environment
    // is not used.
    setenv("ORV_OVERLAY", (root / "Overlay").c_str(), 1);
    cipher = *orv::bmd::chain_cipher_from_settings();
    keys = *orv::terrain::terrain_keys_from_settings();
  }
  void TearDown() override {
    unsetenv("ORV_DATA");
    unsetenv("ORV_OVERLAY");
    fs::remove_all(root);
  }
  fs::path root;
  orv::bmd::ChainCipher cipher;
  orv::terrain::TerrainKeys keys;
};

TEST_F(OrvFiles, ReadBmdReadsEachPathOnceWhateverTheOutcome) {
  FxModel fx;
  fx.meshes = {FxMesh{}};
  write(root / "Data/Player/player.bmd", bmd_file_scrambled(fx, cipher));
  // Only the signature and the version byte are there; version 11 is enough for the refusal.
  write(root / "Data/Player/broken.bmd", {'B', 'M', 'D', 11});
  Lines log;
  orv::bmd::BmdCache cache;

  auto first = orv::bmd::read_bmd(cache, "Player/player.bmd");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->meshes.size(), 1u);
  EXPECT_EQ(orv::bmd::read_bmd(cache, "Player/player.bmd"), first) << "the same shared model";

  EXPECT_FALSE(orv::bmd::read_bmd(cache, "Player/missing.bmd"));
  // The file exists from here on, so the empty result below shows that the miss itself is kept in
  // the cache.
  write(root / "Data/Player/missing.bmd", bmd_file_plain(fx));
  EXPECT_FALSE(orv::bmd::read_bmd(cache, "Player/missing.bmd")) << "a missing file is not looked for again";

  EXPECT_FALSE(orv::bmd::read_bmd(cache, "Player/broken.bmd"));
  EXPECT_FALSE(orv::bmd::read_bmd(cache, "Player/broken.bmd"));
  ASSERT_EQ(log.lines.size(), 1u) << "one line for the refused file, none for the missing one";
  EXPECT_EQ(log.lines[0], "orv: model Player/broken.bmd refused: version 11 is not 10 or 12");
}

TEST_F(OrvFiles, LoadTerrainFromAMapFolder) {
  const fs::path folder = root / "Data/World3";
  std::vector<std::uint8_t> tiles(65536, 4);
  // Each cell's height is its column plus its row. Position (250, 150) is cell (2.5, 1.5) at 100
  // units a cell, midway between heights 3, 4, 4 and 5, which gives the 4.0 expected below.
  write(folder / "TerrainHeight.OZB", height_file_24([](int c, int r) { return c + r; }));
  write(folder / "EncTerrain3.map", terrain_map_file(tiles, tiles, tiles, keys));
  write(folder / "EncTerrain3.att", attribute_file(tiles, true, keys));
  // Blue 51 of 255 is 0.2. The image is one colour throughout, so any cell can be checked.
  const auto light = light_image_pixels([](int, int) { return glm::u8vec3(255, 0, 51); });
  write(folder / "TerrainLight.OZJ", ozj_file(light, 256, 256, false));
  Lines log;

  auto t = orv::terrain::load_terrain(folder, 3);
  ASSERT_TRUE(t);
  EXPECT_FLOAT_EQ(orv::terrain::terrain_height_at(*t, 250, 150), 4.0f);
  EXPECT_FLOAT_EQ(t->light[12345].z, 0.2f);
  EXPECT_EQ(t->attributes, tiles);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "orv: 24-bit height map read in " + folder.string());

  // A short attribute file is refused, with a line saying why.
  write(folder / "EncTerrain3.att", attribute_file(std::vector<std::uint8_t>(100, 0), false, keys));
  EXPECT_FALSE(orv::terrain::load_terrain(folder, 3));
  EXPECT_EQ(log.lines.back(), "orv: terrain 3 in " + folder.string() + " refused: attribute file holds 100 tiles, not 65536");
  // A missing map file gives nothing, silently; the height file, read first, has told its form.
  const std::size_t before = log.lines.size();
  // The number is part of the map file's name but not of TerrainHeight.OZB, so asking for 4 in
  // this folder still finds the heights.
  EXPECT_FALSE(orv::terrain::load_terrain(folder, 4));
  ASSERT_EQ(log.lines.size(), before + 1);
  EXPECT_EQ(log.lines.back(), "orv: 24-bit height map read in " + folder.string());
}

}  // namespace
