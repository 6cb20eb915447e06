/*
 * Checks the switches that act on the world: bag moves, free points, clock step, off-screen
 * cameras, glide route, local map and zoom. Each test sets its switch, builds a rig and steps to
 * the moment the effect is due, then looks at the resources, the hero or the camera. Where packets
 * matter, the recording session shows what was sent. Step sizes are chosen so that the due times
 * fall on whole frames.
 */
#include "dev/glide.hpp"
#include "dev_core/dev_map.hpp"
#include "dev_core/offscreen.hpp"
#include "dev_core/zoom_pin.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/scene/camera.hpp"
#include "dev_rig.hpp"
#include "items/item.hpp"
#include "player_core/orbit_cam.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dev_test::DevRig;
using dev_test::Switches;
using orv::net::Packet;

orv::items::Item potion() {
  orv::items::Item item;
  item.group = 14;
  item.index = 1;
  return item;
}

TEST(BagMoves, GoOutOnTheirTimetableToAFreeSlotWhenAskedForAny) {
  // Each piece is a source and a target slot, and target 0 asks for any free slot. The source in
  // 300,1 does not fit in a byte and x is no number, so both are dropped.
  Switches env{{"ORV_MOVE", "1,20; 2,3;30,0;x,4;300,1"}};
  DevRig rig(0.5);
  rig.world().resource_mut<orv::inventory::Inventory>().items[30] = potion();
  rig.frames(11);  // 5.5 s
  EXPECT_TRUE(test_support::drain(rig.sent).empty());
  rig.frame();  // 6 s
  // The fifth byte is the source slot, 1, and the last byte the target, 20.
  EXPECT_EQ(test_support::drain(rig.sent), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 1, 0, 20}}));
  rig.frames(5);
  EXPECT_TRUE(test_support::drain(rig.sent).empty());
  rig.frame();  // 9 s: the piece with a space was dropped, so slot 30 goes next, to the first free bag slot
  EXPECT_EQ(test_support::drain(rig.sent), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 30, 0, 12}}));
  const auto& pending = rig.world().resource<orv::inventory::Inventory>().pending_moves;
  // Each sent move also leaves an entry with its source slot, in sending order. No answer comes in
  // this test, so both stay queued.
  EXPECT_EQ(pending, (std::deque<orv::inventory::PendingMove>{{1, 1}, {1, 30}}));
  // Another 5 s, more than the 3 s between moves, so a further valid piece would have gone out.
  rig.frames(10);
  EXPECT_TRUE(test_support::drain(rig.sent).empty()) << "the other pieces do not parse";
}

// Slot 0 is the right hand: a move to "any free slot" that finds none must not go there.
TEST(BagMoves, NoFreeSlotSkipsTheMove) {
  Switches env{{"ORV_MOVE", "20,0;5,0"}};
  DevRig rig(1.0);
  auto& bag = rig.world().resource_mut<orv::inventory::Inventory>().items;
  // Fills slots 12 to 75, the 64 slots searched for a free one.
  for (std::uint8_t slot = 12; slot < 76; ++slot) bag[slot] = potion();
  // 12 s covers both due times, 6 s and 9 s, so the two moves had their turn and were skipped.
  rig.frames(12);
  EXPECT_TRUE(test_support::drain(rig.sent).empty());
  EXPECT_TRUE(rig.world().resource<orv::inventory::Inventory>().pending_moves.empty());
}

TEST(FreePoints, SetOnceWhenDueAndTheHeroIsKnown) {
  Switches env{{"ORV_POINTS", "1.5 +40"}};
  DevRig rig(0.5);
  rig.world().resource_mut<orv::canvas::Stats>().name.clear();
  rig.go(orv::screen::Screen::World);
  // Together with the frame in go() this is 2.5 s, past the 1.5 s asked for, so the empty name is
  // all that holds the points back.
  rig.frames(4);
  EXPECT_EQ(rig.world().resource<orv::canvas::Stats>().free_points, 0) << "waits for the hero's name";
  rig.world().resource_mut<orv::canvas::Stats>().name = "Hero";
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::canvas::Stats>().free_points, 40);
  // A later value must stand: the switch writes once and does not keep the number pinned.
  rig.world().resource_mut<orv::canvas::Stats>().free_points = 3;  // the server's word
  rig.frames(3);
  EXPECT_EQ(rig.world().resource<orv::canvas::Stats>().free_points, 3);
  EXPECT_TRUE(test_support::drain(rig.sent).empty());
}

TEST(TimeStep, EveryClockAdvancesTheStep) {
  {
    Switches env{{"ORV_TIME_STEP", "50"}};
    // The rig brings no step of its own, so the clock shows what the switch did: 40 frames of 50
    // ms make 2 s.
    DevRig rig(std::nullopt);
    rig.frames(40);
    EXPECT_NEAR(rig.now(), 2.0f, 1e-4f);
  }
  {
    Switches env{{"ORV_TIME_STEP", "0"}};
    DevRig rig(std::nullopt);
    rig.frames(40);
    EXPECT_EQ(rig.now(), 0.0f) << "a step of 0 holds every clock";
  }
  // "nan" and "-50" can be read as numbers but are no usable step, so they are refused like plain
  // text.
  for (const char* bad : {"nan", "-50", "fast"}) {
    Switches env{{"ORV_TIME_STEP", bad}};
    DevRig rig(std::nullopt);
    const auto* strategy = rig.world().get_resource<engine::TimeUpdateStrategy>();
    EXPECT_TRUE(!strategy || !strategy->manual_step_secs) << bad << ": the clocks follow real time";
  }
}

TEST(Offscreen, OnlyTheCamerasOfTheStartDrawIntoTheImage) {
  Switches env{{"ORV_OFFSCREEN", ""}};
  DevRig rig(std::nullopt);
  rig.world().init_resource<engine::Assets<engine::Image>>();
  // Spawned before the first frame, so it is there when the image is made and the cameras are
  // redirected.
  const engine::Entity early = rig.world().spawn(engine::Camera3d{}, engine::Camera{});
  rig.frame();
  ASSERT_TRUE(rig.world().has_resource<orv::dev::OffscreenImage>());
  const auto image = rig.world().resource<orv::dev::OffscreenImage>().image;
  EXPECT_EQ(rig.world().get<engine::Camera>(early)->target, engine::RenderTarget::to_image(image, 1.0f));
  const engine::Entity late = rig.world().spawn(engine::Camera3d{}, engine::Camera{});
  rig.frames(2);
  EXPECT_TRUE(rig.world().get<engine::Camera>(late)->target.is_window()) << "a camera spawned later keeps its own target";
}

TEST(Glide, FollowsTheRouteAtItsSpeedWithHolds) {
  // For map 0 two stops remain: 7:1,1 belongs to map 7 and "bad" is no point. The +3 is a hold at
  // the first stop.
  EXPECT_EQ(orv::dev::parse_glide("10,10+3; 7:1,1 ;12,10;bad", 0).size(), 2u);
  Switches env{{"ORV_GLIDE", "10,10+0.4;12,10"}, {"ORV_GLIDE_SPEED", "2"}};
  DevRig rig(1.0);  // frames of 1 s count as 0.2 s
  // A walk already under way; the glide clears it so that the two do not both move the hero.
  rig.player().path = {{131, 120}};
  rig.frame();
  EXPECT_EQ(rig.player().tile, (orv::player::Tile{10, 10}));
  EXPECT_TRUE(rig.player().path.empty());
  EXPECT_FLOAT_EQ(rig.place().x, 1050.0f);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.place().x, 1050.0f) << "holds 0.4 s, the first frame included";
  rig.frame();
  // The hold took the first two frames. Then 0.2 s * 2 tiles * 100 units = 40, so x goes from 1050
  // to 1090.
  EXPECT_NEAR(rig.place().x, 1090.0f, 0.01f) << "0.2 s at 2 tiles a second";
  // The remaining 160 units need four frames; the others show that the hero stops at the last
  // point, 12 * 100 + 50 = 1250.
  rig.frames(10);
  EXPECT_FLOAT_EQ(rig.place().x, 1250.0f);
  EXPECT_EQ(rig.player().tile, (orv::player::Tile{12, 10}));
}

TEST(Glide, ARouteOfAnotherMapDoesNothing) {
  // The prefix limits the route to map 4, and the rig does not set that map, so the hero keeps his
  // starting tile.
  Switches env{{"ORV_GLIDE", "4:10,10"}};
  DevRig rig;
  rig.frames(3);
  EXPECT_EQ(rig.player().tile, (orv::player::Tile{130, 120}));
}

TEST(LocalMap, ShownAfterTheWorldIsUpAndTheHeroPlaced) {
  Switches env{{"ORV_MAP", "+4"}, {"ORV_GOTO", "4:60,70"}};
  DevRig rig(0.5);
  ASSERT_TRUE(rig.world().has_resource<orv::dev::DevMap>());
  auto asked = std::make_shared<std::vector<std::uint16_t>>();
  rig.app.add_systems(engine::Update, engine::named("watch", [asked](engine::World& w) {
                        for (const auto& m : w.read<orv::world::ShowMap>()) asked->push_back(m.map);
                      }));
  rig.frames(20);  // 10 s outside the world: nothing
  EXPECT_TRUE(asked->empty());
  rig.go(orv::screen::Screen::World);
  rig.frames(4);
  EXPECT_TRUE(asked->empty()) << "2 s in the world first";
  rig.frames(2);
  EXPECT_EQ(*asked, std::vector<std::uint16_t>{4});
  // The request alone does not move the hero: ORV_GOTO waits until the terrain record carries map
  // 4.
  rig.frames(2);
  EXPECT_EQ(rig.player().tile, (orv::player::Tile{130, 120})) << "the map is not up yet";
  // Nothing loads maps in this rig, so the test sets the number that marks map 4 as up.
  rig.world().resource_mut<orv::world::TerrainMap>().record.map = 4;
  rig.frame();
  EXPECT_EQ(rig.player().tile, (orv::player::Tile{60, 70}));
  // Row 70 has its centre at 70 * 100 + 50 = 7050.
  EXPECT_FLOAT_EQ(rig.place().y, 7050.0f);
  EXPECT_EQ(asked->size(), 1u);
  EXPECT_TRUE(test_support::drain(rig.sent).empty()) << "nothing goes to the server";
}

TEST(ZoomPin, ReadOnceFromANumberAndHeldOnTheHeroCamera) {
  // The whole value must be a finite number; even the leading space in " 900" makes it invalid,
  // and then no pin resource exists.
  for (const char* bad : {"far", "nan", " 900", ""}) {
    Switches env{{"ORV_ZOOM", bad}};
    DevRig rig;
    EXPECT_FALSE(rig.world().has_resource<orv::dev::ZoomPin>()) << "'" << bad << "'";
  }
  Switches env{{"ORV_ZOOM", "900"}};
  DevRig rig;
  // The camera is spawned after the switch was read, so the distance has to be applied during the
  // frame.
  const engine::Entity cam = rig.world().spawn(orv::player::OrbitCam{});
  rig.frame();
  EXPECT_EQ(rig.world().get<orv::player::OrbitCam>(cam)->distance, 900.0f);
}

}  // namespace
