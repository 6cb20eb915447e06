// The map switch of the running world plugin: the arrival notice's name, the teleport's build
// without a cover, and the switch served before the frame's update.
#include "../world_fixture.hpp"

#include "engine/core/app.hpp"
#include "engine/core/schedule.hpp"
#include "net/events.hpp"
#include "world/components.hpp"
#include "world/maps/loading_screen.hpp"
#include "world/systems.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orv::world;
using namespace world_test;

class MapSwitch : public ::testing::Test {
 protected:
  DataFolder data{"switch"};
  WorldLines log;
  void SetUp() override {
    data.write_map({.folder = 1, .objects = 0});                                      // map 0
    data.write_map({.folder = 2, .objects = 0, .model_file = "", .pictures = false});  // map 1
  }
};

// A map the client cannot draw is announced by its short display name: the record's own, the
// event's name for an event map, "Unknown map" without a record.
TEST_F(MapSwitch, TheArrivalNoticeNamesTheMapByItsDisplayName) {
  WorldApp w;
  w.app.update();
  (void)w.world().read<ArrivalNotice>();
  const struct {
    std::uint16_t map;
    const char* text;
  } cases[] = {
      {3, "You are in Ebrith, which this client can't draw yet."},
      {34, "You are in Brennisk, which this client can't draw yet."},  // its record reads "Brennisk Fortress"
      {12, "You are in Skarvane Keep, which this client can't draw yet."},
      {77, "You are in Unknown map, which this client can't draw yet."},
  };
  for (const auto& c : cases) {
    w.world().write(ShowMap{c.map});
    w.app.update();
    std::vector<std::string> texts;
    for (const ArrivalNotice& n : w.world().read<ArrivalNotice>()) texts.push_back(n.text);
    EXPECT_EQ(texts, std::vector<std::string>{c.text}) << "map " << c.map;
    EXPECT_EQ(w.map().record.map, 0) << "the loaded map stays";
  }
}

// The hero's teleport builds the new map in place: the switch is announced, and no loading
// screen covers it.
TEST_F(MapSwitch, ATeleportBuildsTheMapUncovered) {
  WorldApp w;
  w.app.update();
  (void)w.world().read<MapSwitched>();
  w.world().write(orv::net::NetEvent{orv::net::Moved{std::nullopt, std::uint16_t{1}, 20, 30}});
  w.app.update();
  EXPECT_EQ(w.map().record.map, 1);
  std::size_t switched = 0;
  for (const MapSwitched& m : w.world().read<MapSwitched>()) {
    (void)m;
    switched += 1;
  }
  EXPECT_EQ(switched, 1u);
  EXPECT_TRUE(w.with<Loading>().empty());
  EXPECT_EQ(log.count("loading Map 1"), 1u);
}

// A game-data folder that does not exist ends the client at start-up with its message, in a
// headless test run as in a player's.
TEST(MapBoot, NoGameDataFolderEndsTheClient) {
  for (const bool offscreen : {false, true}) {
    DataFolder data{"boot"};
    const fs::path missing = data.dir / "gone";
    ::setenv("ORV_DATA", missing.c_str(), 1);
    if (offscreen) ::setenv("ORV_OFFSCREEN", "1", 1);
    WorldLines log;
    WorldApp w;
    w.app.update();
    EXPECT_EQ(w.app.take_exit(), 1) << offscreen;
    EXPECT_EQ(log.count("ORV data not found at " + missing.string() + " (set ORV_DATA)"), 1u) << offscreen;
    EXPECT_FALSE(w.world().has_resource<TerrainMap>());
    ::unsetenv("ORV_OFFSCREEN");
  }
}

std::vector<std::uint16_t> seen_before_the_frame;
void note_the_map(engine::World& world) {
  if (const auto* map = world.get_resource<TerrainMap>()) seen_before_the_frame.push_back(map->record.map);
}

// The map asked for is built before the frame's update, so every system of the frame (and the
// before-frame systems after the switch) sees the new map.
TEST_F(MapSwitch, TheMapSwitchesBeforeTheFrame) {
  WorldApp w;
  w.app.add_systems(engine::PreUpdate, note_the_map).after(enter_map);
  w.app.update();
  seen_before_the_frame.clear();
  w.world().write(ShowMap{1});
  w.app.update();
  EXPECT_EQ(seen_before_the_frame, std::vector<std::uint16_t>{1});
}

}  // namespace
