/*
 * Checks which objects make up a gate on a given map, where they stand and whether their model
 * files are found. The ground is a generated ramp, so an expected height can be read straight from
 * the x position. A flag passed in picks the new or the old set, which keeps the placement tests
 * free of model files; the file lookup has a test of its own with a temporary folder.
 */
#include "worlds/gate_objects.hpp"

#include "shell/test_env.hpp"

#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace orv::worlds;

// Ground that rises one unit per column.
orv::terrain::Terrain ramp() {
  orv::terrain::Terrain t;
  t.heights.resize(orv::terrain::kCells);
  // Rows are 256 cells long, so the height is the column number: cell 255 has height 255 and cell
  // 256 starts the next row at 0.
  for (std::size_t i = 0; i < t.heights.size(); ++i) t.heights[i] = static_cast<float>(i % 256);
  return t;
}

// Keeps the order of placement, so comparing the result checks the order as well as the kinds.
std::vector<std::uint16_t> kinds(const std::vector<PlacedObject>& placed) {
  std::vector<std::uint16_t> out;
  for (const PlacedObject& p : placed) out.push_back(p.kind);
  return out;
}

// Must outlive no further than its scope: the layer holds this object's address until the
// destructor removes it.
struct Lines {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id;
  Lines() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != "orv_client::worlds") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~Lines() { engine::log::remove_layer(id); }
};

TEST(PickGateModel, NewAndOldGateSets) {
  const auto ground = ramp();
  Lines log;
  const auto with_new = pick_gate_model_with(2, ground, true);
  EXPECT_EQ(kinds(with_new), (std::vector<std::uint16_t>{24107, 100, 14, 14, 14}));
  const auto with_old = pick_gate_model_with(2, ground, false);
  EXPECT_EQ(kinds(with_old), (std::vector<std::uint16_t>{14, 14, 14, 110, 100, 111, 111}));
  EXPECT_EQ(kinds(pick_gate_model_with(82, ground, true)), (std::vector<std::uint16_t>{24108}));
  EXPECT_TRUE(pick_gate_model_with(82, ground, false).empty());
  EXPECT_TRUE(pick_gate_model_with(3, ground, true).empty());
  // Five picks give three lines, so the two that place nothing, map 82 with the old set and map 3,
  // log nothing.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"worlds: wasteland gate on map 2 at 246.7,11 yaw 90 (new model)",
                                                 "worlds: wasteland gate on map 2 at 246,10.8 yaw 90 (old ice gate)",
                                                 "worlds: wasteland gate on map 82 at 212,100 yaw 90 (new model)"}));
}

TEST(PickGateModel, PlacementStandsOnTheGround) {
  const auto placed = pick_gate_model_with(2, ramp(), true);
  const PlacedObject& gate = placed[0];
  // One map cell is 100 units: 246.7 becomes 24670 and 11 becomes 1100. On the ramp the height
  // between columns 246 and 247 is interpolated to 246.7, hence the small tolerance below.
  EXPECT_FLOAT_EQ(gate.position.x, 24670.0f);
  EXPECT_FLOAT_EQ(gate.position.y, 1100.0f);
  EXPECT_NEAR(gate.position.z, 246.7f, 1e-3f);
  EXPECT_EQ(gate.angles, glm::vec3(0.0f, 0.0f, 90.0f));
  EXPECT_FLOAT_EQ(placed[4].angles.z, 319.3f);
  EXPECT_FLOAT_EQ(placed[4].scale, 1.08f);
  // A map without its grids places its objects at height 0.
  EXPECT_EQ(pick_gate_model_with(2, orv::terrain::Terrain{}, true)[0].position.z, 0.0f);
}

TEST(MarketModelExists, GameDataThenOverlay) {
  orv::test::TempDir dir;
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", (dir / "data").string()).set("ORV_OVERLAY", (dir / "overlay").string());
  // The path is written in lower case to show that the lookup ignores case. This one file answers
  // for both 24107 and 24108.
  dir.write("data/object3/tarnwastelandgate.bmd", "x");
  dir.write("overlay/Object3/TarnMarketSign.bmd", "x");
  EXPECT_TRUE(market_model_exists(24107)) << "found whatever its letter case";
  EXPECT_TRUE(market_model_exists(24108));
  EXPECT_TRUE(market_model_exists(24100)) << "found in the overlay";
  EXPECT_FALSE(market_model_exists(24101));
  EXPECT_FALSE(market_model_exists(14)) << "not one of the program's own kinds";
  EXPECT_EQ(own_object_model_file(24106), "Object3/Object51.bmd");
}

}  // namespace
