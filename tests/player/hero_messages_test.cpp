#include "assets/models/animated.hpp"
#include "hero_fixture.hpp"
#include "orv/models/bmd_model.hpp"
#include "player_core/path_search.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::player;
using orv::player::test::centre_of;
using orv::player::test::HeroApp;
namespace net = orv::net;

TEST(HeroMessages, ARefusedStepAvoidsTheTileItEnteredAndHolds) {
  orv::test::LogCapture log;
  HeroApp app(0.05);
  app.walk({{131, 120}, {132, 120}});
  app.frames(2);
  ASSERT_EQ(app.player().last_step, (std::pair<Tile, Tile>{{130, 120}, {131, 120}}));
  app.event(net::Moved{std::nullopt, std::nullopt, 130, 120});  // back on the tile left
  app.frame();
  const Player& p = app.player();
  EXPECT_EQ(p.avoided, (std::set<Tile>{{131, 120}}));
  EXPECT_EQ(log.count("server refused tile (131, 120); avoiding it"), 1);
  EXPECT_GE(p.push_hold, 0.3f);
  EXPECT_NEAR(p.avoid_left, 30.0f, 0.1f);
  EXPECT_EQ(p.tile, (Tile{130, 120}));
  EXPECT_FALSE(p.stepped);
  // A new path goes around it.
  auto path = find_path_for_click(PathHero{p.tile, &p.avoided}, WalkGrid{app.world().resource<orv::world::TerrainMap>().terrain.attributes, 0},
                                  132, 120);
  ASSERT_FALSE(path.empty());
  for (const Tile& t : path) EXPECT_NE(t, (Tile{131, 120}));
  // The refusal is forgotten after 30 s.
  app.step(1.0);
  app.frames(31);
  EXPECT_TRUE(app.player().avoided.empty());
}

TEST(HeroMessages, APushGlidesAFarOnePlacesAtOnce) {
  HeroApp app(0.04);
  app.event(net::Moved{std::nullopt, std::nullopt, 133, 120});
  app.frame();
  EXPECT_EQ(app.player().tile, (Tile{133, 120}));
  EXPECT_LT(app.place().translation.x, centre_of({133, 120}).x);  // still sliding
  app.frames(15);  // 0.6 s
  EXPECT_FLOAT_EQ(app.place().translation.x, centre_of({133, 120}).x);

  app.event(net::Moved{std::nullopt, std::nullopt, 140, 120});  // 700 units away
  app.frame();
  EXPECT_FLOAT_EQ(app.place().translation.x, centre_of({140, 120}).x);
  EXPECT_FLOAT_EQ(app.player().glide, 0.0f);
}

TEST(HeroMessages, TeleportEmptiesTheAwaitedMovesAPushKeepsOurLanding) {
  HeroApp app;
  app.player().awaited_moves = {512};
  app.player().steps_wait = 5.0f;
  app.event(net::Moved{std::nullopt, std::nullopt, 131, 120});  // a push
  app.frame();
  EXPECT_EQ(app.player().awaited_moves, (std::deque<std::uint16_t>{512}));
  app.player().awaited_moves = {300, 512};
  app.event(net::Moved{std::nullopt, std::nullopt, 131, 121});  // a push drops the oldest
  app.frame();
  EXPECT_EQ(app.player().awaited_moves, (std::deque<std::uint16_t>{512}));
  app.event(net::Moved{std::nullopt, std::uint16_t{3}, 10, 20});  // a teleport
  app.frame();
  EXPECT_TRUE(app.player().awaited_moves.empty());
  EXPECT_EQ(app.player().tile, (Tile{10, 20}));
}

TEST(HeroMessages, ADeathDropsTheMovesOntoThatActor) {
  orv::test::LogCapture log;
  HeroApp app;
  app.player().awaited_moves = {300, 301, 300};
  app.player().steps_wait = 5.0f;
  app.event(net::Killed{std::uint16_t{300}, 512});
  app.frame();
  EXPECT_EQ(app.player().awaited_moves, (std::deque<std::uint16_t>{301}));
  EXPECT_EQ(log.count("player: 300 died, 2 sword skill move(s) of us no longer due"), 1);
}

TEST(HeroMessages, EchoesLowerTheCountNeverBelowZeroAndReportOnceAMinute) {
  orv::test::LogCapture log;
  HeroApp app;
  app.walk({{131, 120}});
  app.frames(3);
  ASSERT_EQ(app.player().unechoed, 1);
  app.echo();
  app.echo();  // one more than was sent
  app.frame();
  EXPECT_EQ(app.player().unechoed, 0);
  app.echo();
  app.frame();
  // The first echo reports; the next within the minute does not.
  EXPECT_EQ(log.count("net: rtt median"), 1);
  // An echo not about the hero (index 513) changes nothing.
  app.player().unechoed = 1;
  app.event(net::Raw{{0xC1, 0x09, 0xD4, 0x02, 0x01, 0, 0, 0, 0}});
  app.event(net::Raw{{0xC1, 0x08, 0xD4, 0x02, 0x00, 0, 0, 0}});  // too short
  app.frame();
  EXPECT_EQ(app.player().unechoed, 1);
}

TEST(HeroMessages, EnteringTheWorldScalesAndPlacesTheHero) {
  HeroApp app;
  net::EnteredWorld entered;
  entered.class_code = 4;
  entered.stage = 2;
  entered.x = 140;
  entered.y = 122;
  app.player().path = {{131, 120}};
  app.player().unechoed = 2;
  app.event(entered);
  app.frame();
  EXPECT_FLOAT_EQ(app.place().scale.x, 0.95f);
  EXPECT_EQ(app.player().class_code, 4);
  EXPECT_EQ(app.player().class_step, 2);
  EXPECT_EQ(app.player().tile, (Tile{140, 122}));
  EXPECT_TRUE(app.player().path.empty());
  EXPECT_EQ(app.player().unechoed, 0);
  EXPECT_FLOAT_EQ(app.place().translation.y, centre_of({140, 122}).y);
}

TEST(HeroMessages, ClassStepFromTheHerosLookChange) {
  HeroApp app;
  app.event(net::Raw{{0xC1, 0x07, 0xA3, 0x02, 0x00, 0xCC, 0x18}});  // bits 3..4 = 3
  app.frame();
  EXPECT_EQ(app.player().class_step, 3);
  app.event(net::Raw{{0xC1, 0x07, 0xA3, 0x02, 0x00, 0xC9, 0x10}});  // bits 3..4 = 2
  app.frame();
  EXPECT_EQ(app.player().class_step, 2);
  app.event(net::Raw{{0xC1, 0x06, 0xA3, 0x02, 0x00, 0xCC}});  // short: ignored
  app.frame();
  EXPECT_EQ(app.player().class_step, 2);
}

// A model whose actions all run ten keys, playing `action` once at `frame`.
orv::assets::Animated ten_keys_playing(std::uint64_t action, float frame) {
  auto model = std::make_shared<orv::bmd::BmdModel>();
  for (int i = 0; i < 240; ++i) model->actions.push_back({10, false, 0});
  orv::assets::Animated animated;
  animated.model = model;
  animated.action = action;
  animated.frame = frame;
  animated.looping = false;
  return animated;
}

// The castle's opening (C1 .. 9B) rushes the hero on the keep's maps with byte 3 of 0 and on the
// castle's maps with byte 3 of 5; elsewhere, with the other byte or in a packet under 4 bytes it
// does nothing.
TEST(HeroMessages, TheCastleOpeningRushesTheHeroOnlyOnItsMapsWithItsByte) {
  struct Case {
    std::uint16_t map;
    std::vector<std::uint8_t> packet;
    bool rush;
  } cases[] = {{11, {0xC1, 0x04, 0x9B, 0x00}, true},       {52, {0xC1, 0x04, 0x9B, 0x00}, true},
               {18, {0xC1, 0x04, 0x9B, 0x05}, true},       {53, {0xC1, 0x04, 0x9B, 0x05}, true},
               {11, {0xC1, 0x04, 0x9B, 0x05}, false},      {18, {0xC1, 0x04, 0x9B, 0x00}, false},
               {0, {0xC1, 0x04, 0x9B, 0x00}, false},       {11, {0xC1, 0x03, 0x9B}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << c.map << ", " << c.packet.size() << " bytes");
    orv::test::LogCapture log;
    HeroApp app;
    app.world().resource_mut<orv::world::TerrainMap>().record.map = c.map;
    app.world().insert(app.hero, ten_keys_playing(1, 0.0f));
    app.frame();  // the stance takes over
    const std::uint64_t stance = app.world().get<orv::assets::Animated>(app.hero)->action;
    app.event(net::Raw{c.packet});
    app.frame();
    const auto& model = *app.world().get<orv::assets::Animated>(app.hero);
    EXPECT_EQ(model.action, c.rush ? 228u : stance);
    EXPECT_EQ(log.count("player: the castle opens, rush"), c.rush ? 1 : 0);
    if (!c.rush) continue;
    EXPECT_FLOAT_EQ(model.speed, 8.0f);
    EXPECT_FALSE(model.looping);
    EXPECT_EQ(model.frame, 0.0f);
    ASSERT_TRUE(model.blend.has_value());
    EXPECT_EQ(model.blend->from_action, stance) << "blended from the stance";
  }
}

// At a map change an action still under way gives way to the new map's stand stance at once; one
// at its last key does not wait for the change to end.
TEST(HeroMessages, AnActionUnderWayEndsAtTheMapChange) {
  for (const float frame : {3.0f, 9.0f}) {
    orv::test::LogCapture log;
    HeroApp app;
    app.frame();
    app.world().insert(app.hero, ten_keys_playing(40, frame));
    app.world().write(orv::world::MapSwitched{});
    app.frame();
    const auto& model = *app.world().get<orv::assets::Animated>(app.hero);
    EXPECT_NE(model.action, 40u) << frame;
    EXPECT_TRUE(model.looping);
    EXPECT_EQ(log.count("player: action 40 under way at the map change ends, stance"), frame < 9.0f ? 1 : 0);
  }
}

}  // namespace
