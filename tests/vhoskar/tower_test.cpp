/*
 * Checks the tower event by feeding server packets into a headless world and reading the terrain,
 * camera and hero afterwards. The walk grid tests need attribute files on disk, which their
 * fixture writes before the rig is made; the other tests use the rig alone. Packets and map
 * switches each run one frame, so their effect can be read straight after the call, while flights,
 * falls and rising bodies are given further frames.
 */
#include "vhoskar/vhoskar.hpp"

#include "engine/core/visibility.hpp"
#include "orv/terrain/terrain.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "fixtures/terrain_writer.hpp"
#include "vhoskar_rig.hpp"
#include "world/components.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using vhoskar_test::Rig;
using orv::vhoskar::DirectionKind;
namespace fs = std::filesystem;

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Points the data and user folders at a temp directory and writes a closed and an open attribute
// file there. Both grids have 256 x 256 = 65536 cells, and the three cells that differ from zero
// stand for the cases of the merge. The variables are removed again in TearDown so that later
// tests do not read these folders.
struct TowerFiles : ::testing::Test {
  fs::path dir = fs::path(::testing::TempDir()) / "orv_vhoskar_tower";
  void SetUp() override {
    fs::remove_all(dir);
    setenv("ORV_DATA", (dir / "Data").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "user").c_str(), 1);  // no walk maps of the server's
    const auto keys = *orv::terrain::terrain_keys_from_settings();
    std::vector<std::uint8_t> closed(65536, 0), open(65536, 0);
    closed[10] = 3;  // blocked by the closed tower, open in the open one
    closed[11] = 3;  // blocked in both
    open[11] = 2;
    closed[12] = 1;  // not the tower's: left alone
    write(dir / "Data/World40/EncTerrain40.att", orv::fixtures::attribute_file(closed, false, keys));
    write(dir / "Data/World40/EncTerrain401.att", orv::fixtures::attribute_file(open, false, keys));
  }
  void TearDown() override {
    unsetenv("ORV_DATA");
    unsetenv("XDG_DATA_HOME");
  }
};

TEST_F(TowerFiles, OpenTowerMergesIntoTheWalkGridOnceOnTheTower) {
  // Starts on map 38 so that the packet arrives away from the tower; the merge must wait until the
  // switch to 39.
  Rig r(38);
  auto& grid = r.world().resource_mut<orv::world::TerrainMap>().terrain;
  grid.attributes[10] = grid.attributes[11] = grid.attributes[12] = 0x05;
  r.raw({0xC1, 0x06, 0xD1, 0x03, 4, 1});
  EXPECT_EQ(r.world().resource<orv::world::TerrainMap>().terrain.attributes[10], 0x05) << "not on the tower yet";
  r.switch_to(39);
  r.frame();
  const auto& t = r.world().resource<orv::world::TerrainMap>().terrain;
  // Cell 10 is 0 in the open file, so 0x05 loses its 0x04. Cell 11 is 2 there, so 0x05 gains it
  // and becomes 0x07. Cell 12 keeps 0x05 although the open file has 0 for it too.
  EXPECT_EQ(t.attributes[10], 0x01);
  EXPECT_EQ(t.attributes[11], 0x07);
  EXPECT_EQ(t.attributes[12], 0x05);
  EXPECT_EQ(t.attributes_at_load[11], 0x02);
  EXPECT_TRUE(t.changed);
  EXPECT_TRUE(r.v().tower_applied);

  // The server's walls again (a map switch within the tower, or an attribute packet): laid over once more.
  for (const bool by_packet : {false, true}) {
    // The wall is put back by hand, as the server would do it. If the merge ran just once per
    // tower, the cell would still be 0x05 after the switch or the packet.
    r.world().resource_mut<orv::world::TerrainMap>().terrain.attributes[10] = 0x05;
    if (by_packet) r.raw({0xC1, 0x05, 0x46, 0x00, 0x00});
    else r.switch_to(39);
    EXPECT_EQ(r.world().resource<orv::world::TerrainMap>().terrain.attributes[10], 0x01) << by_packet;
  }

  // Closed again: the server's walk map from the per-user folder's "maps" (no install folder).
  std::vector<std::uint8_t> server(3 + 65536 + 1, 0);
  // The map has three bytes before its cells, so cell 10 is at index 13. The value 0x04 differs
  // from both earlier results, which shows that the grid was read from this file.
  server[3 + 10] = 0x04;
  write(dir / "user/orv-client/maps/Terrain40.att", server);
  r.raw({0xC1, 0x06, 0xD1, 0x03, 4, 0});
  EXPECT_EQ(r.world().resource<orv::world::TerrainMap>().terrain.attributes[10], 0x04) << "the server's walls back";
}

TEST(VhoskarTower, NyratheRisesOnlyInItsStatesAndTheGroundFollows) {
  Rig r;
  const engine::Entity body = r.world().spawn(orv::world::MapObject{}, engine::Transform{});
  r.raw({0xC1, 0x06, 0xD1, 0x02, 4, 0});
  EXPECT_FLOAT_EQ(r.world().get<engine::Transform>(body)->translation.z, -2749.5f);
  EXPECT_EQ(*r.world().get<engine::Visibility>(body), engine::Visibility::Hidden);
  EXPECT_FALSE(r.world().resource<orv::world::GroundHidden>().hidden) << "state 4 draws the ground";
  r.raw({0xC1, 0x06, 0xD1, 0x02, 2, 2});
  EXPECT_TRUE(r.world().resource<orv::world::GroundHidden>().hidden);
  // raw() already ran one frame of 0.5 s, so the first step of 162.5 is included.
  EXPECT_FLOAT_EQ(r.world().get<engine::Transform>(body)->translation.z, -2749.5f + 162.5f);
  EXPECT_EQ(*r.world().get<engine::Visibility>(body), engine::Visibility::Inherited);
  for (int i = 0; i < 20; ++i) r.frame();
  // 21 steps of 162.5 would be over 3400, but the rise ends 2000 above the start: -2749.5 + 2000 =
  // -749.5.
  EXPECT_FLOAT_EQ(r.world().get<engine::Transform>(body)->translation.z, -749.5f);
  r.raw({0xC1, 0x06, 0xD1, 0x02, 3, 0});
  EXPECT_FALSE(r.world().resource<orv::world::GroundHidden>().hidden);
}

TEST(VhoskarTower, NyratheEndFliesTheCameraThenTheHeroFallsUntilTeleported) {
  Rig r;
  // Replaces the rig's 0.5 s frames with 0.1 s, so that five frames still fall within the camera's
  // flight.
  r.world().insert_resource(engine::TimeUpdateStrategy{0.1});
  r.raw({0xC1, 0x06, 0xD1, 0x03, 2, 16});
  ASSERT_EQ(r.world().resource<orv::vhoskar::Direction>().kind, DirectionKind::NyratheEnd);
  const glm::vec3 before = r.world().get<engine::Transform>(r.camera)->translation;
  for (int i = 0; i < 5; ++i) r.frame();
  EXPECT_NE(r.world().get<engine::Transform>(r.camera)->translation, before) << "the camera flies";
  const auto& map = r.world().resource<orv::world::TerrainMap>();
  EXPECT_GT(test_support::camera_aim(*r.world().get<engine::Transform>(r.camera),
                                     *r.world().get<engine::Transform>(map.root),
                                     r.world().resource<orv::vhoskar::Direction>().point),
            0.999f)
      << "the camera looks at its flight's point over the map";
  EXPECT_GE(r.world().get<orv::player::Player>(r.hero)->push_hold, 0.5f) << "the hero is held";
  // The limit keeps the loop from running forever if the flight never ends; 2000 frames are 200 s.
  int frames = 0;
  while (r.world().resource<orv::vhoskar::Direction>().kind && frames++ < 2000) r.frame();
  ASSERT_TRUE(r.world().resource<orv::vhoskar::Direction>().fall) << "the hero falls after the flight";
  for (int i = 0; i < 10; ++i) r.frame();
  const float z = r.world().get<engine::Transform>(r.hero)->translation.z;
  EXPECT_LT(z, 300.0f - 50.0f);
  // 40 s more, long enough to reach the bottom: the hero started at 300 and stops at 300 - 6000.
  for (int i = 0; i < 400; ++i) r.frame();
  EXPECT_FLOAT_EQ(r.world().get<engine::Transform>(r.hero)->translation.z, 300.0f - 6000.0f) << "no deeper than 6000";
  // A server teleport ends the fall and keeps the height.
  r.world().get_mut<engine::Transform>(r.hero)->translation.x += 400.0f;
  r.frame();
  // The sideways jump of 400 is what ends the fall. The height must stay where it was, since the
  // fall does not put the hero back up.
  EXPECT_FALSE(r.world().resource<orv::vhoskar::Direction>().fall);
  EXPECT_FLOAT_EQ(r.world().get<engine::Transform>(r.hero)->translation.z, 300.0f - 6000.0f);
}

TEST(VhoskarTower, VictoryHoldsTheCameraUntilTheStateChanges) {
  Rig r;
  r.raw({0xC1, 0x06, 0xD1, 0x03, 3, 4});
  // 100 s pass and the direction is still Victory, so it does not end by time; the next packet
  // ends it.
  for (int i = 0; i < 200; ++i) r.frame();
  EXPECT_EQ(r.world().resource<orv::vhoskar::Direction>().kind, DirectionKind::Victory);
  r.raw({0xC1, 0x06, 0xD1, 0x03, 3, 5});
  EXPECT_FALSE(r.world().resource<orv::vhoskar::Direction>().kind);
  // Map 3 is outside the tower, and leaving must also clear seen.
  r.switch_to(3);
  EXPECT_FALSE(r.world().resource<orv::vhoskar::Direction>().seen);
}

}  // namespace
