#include "canvas/canvas.hpp"
#include "dev_core/dev_map.hpp"
#include "effects_core/buffs.hpp"
#include "hero_fixture.hpp"
#include "menu/menu_options.hpp"
#include "player/player_plugin.hpp"
#include "player/stance.hpp"
#include "player_core/gestures.hpp"
#include "support/log_capture.hpp"
#include "touch_core/touch.hpp"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cmath>

namespace {

using namespace orv::player;
using orv::player::test::centre_of;
using orv::player::test::HeroApp;

std::deque<Tile> east(Tile from, int n) {
  std::deque<Tile> path;
  for (int i = 1; i <= n; ++i) path.push_back({from.first + i, from.second});
  return path;
}

TEST(HeroWalk, FiveTilesWithEchoesEverySecondStepNeverStop) {
  HeroApp app(0.02);
  app.walk(east({130, 120}, 5));
  std::vector<orv::net::Packet> steps;
  for (int frame = 0; frame < 200 && steps.size() < 5; ++frame) {
    app.frame();
    for (auto& p : app.sent()) steps.push_back(p);
    if (app.player().unechoed == 2) {  // the server answers both
      app.echo();
      app.echo();
    }
  }
  ASSERT_EQ(steps.size(), 5u);
  // C1 07 D4, the tile left, direction 3 (east) as 3 * 16 + 1 and 3 * 16.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(steps[i], (orv::net::Packet{0xC1, 0x07, 0xD4, static_cast<std::uint8_t>(130 + i), 120, 0x31, 0x30}));
  }
  EXPECT_EQ(app.player().tile, (Tile{135, 120}));
  EXPECT_LT(app.player().stall_time, 0.1f);
}

TEST(HeroWalk, WithoutEchoesTwoStepsThenTheWatchdogLetsItOn) {
  orv::test::LogCapture log;
  HeroApp app(0.05);
  app.walk(east({130, 120}, 5));
  app.frames(40);  // 2 s: far enough for five tiles
  EXPECT_EQ(app.sent().size(), 2u);
  EXPECT_EQ(app.player().tile, (Tile{132, 120}));
  EXPECT_FLOAT_EQ(app.place().translation.x, centre_of({132, 120}).x);  // stopped on the centre
  EXPECT_EQ(log.count("no echo for our steps in 10 s"), 0);
  app.frames(200);  // 10 more seconds
  EXPECT_EQ(log.count("no echo for our steps in 10 s; walking on"), 1);
  EXPECT_GE(app.sent().size(), 1u);
  EXPECT_GT(app.player().tile.first, 132);
}

// Two echoes lost on a walk that then ends: the watch keeps counting while the hero stands, so a
// click 6 s later sends its first step when the 10 s since the stop are up, not 10 s after the click.
TEST(HeroWalk, TheEchoWatchRunsWhileTheHeroStands) {
  HeroApp app(0.05);
  app.walk(east({130, 120}, 2));
  app.frames(20);  // 1 s: both tiles walked
  ASSERT_EQ(app.sent().size(), 2u);
  ASSERT_TRUE(app.player().path.empty());
  app.frames(120);  // 6 s at rest
  EXPECT_EQ(app.player().unechoed, 2);
  app.walk(east({132, 120}, 3));
  int frames = 0;
  while (app.sent().empty() && frames < 400) {
    app.frame();
    ++frames;
  }
  // The hero stopped about 0.7 s into the walk: some 3.7 s of the watch are left at the click.
  EXPECT_GT(frames * 0.05, 3.0);
  EXPECT_LT(frames * 0.05, 4.5) << "the rest of the 10 s, not 10 s more";
  EXPECT_EQ(app.player().tile, (Tile{133, 120}));
}

// On a map shown only locally the server knows nothing of the hero's place: no step may go out,
// and the hero only finishes the move onto its tile.
TEST(HeroWalk, OnALocalMapNoStepsGoOut) {
  HeroApp app(0.05);
  app.world().insert_resource(orv::dev::DevMap{4});
  app.place().translation.x -= 60.0f;
  app.walk(east({130, 120}, 5));
  app.frames(40);
  EXPECT_TRUE(app.sent().empty());
  EXPECT_TRUE(app.player().path.empty());
  EXPECT_EQ(app.player().tile, (Tile{130, 120}));
  EXPECT_FLOAT_EQ(app.place().translation.x, centre_of({130, 120}).x);

  // The walk's waits hold there too: while a sword skill's move is due the path stays; once the
  // wait is over it goes, and still no step.
  orv::test::LogCapture log;
  HeroApp waits(0.05);
  waits.world().insert_resource(orv::dev::DevMap{4});
  waits.walk(east({130, 120}, 5));
  waits.player().awaited_moves.push_back(7);
  waits.player().steps_wait = 1.0f;
  waits.frames(10);
  EXPECT_EQ(waits.player().path.size(), 5u);
  EXPECT_EQ(log.count("player: walk waits for the sword skill's move (1 due"), 1);
  waits.frames(20);
  EXPECT_TRUE(waits.player().path.empty());
  EXPECT_TRUE(waits.sent().empty());
  EXPECT_EQ(waits.player().tile, (Tile{130, 120}));
}

TEST(HeroWalk, StopsAtABlockedTileOrAWingsZone) {
  HeroApp app(0.05);
  app.world().resource_mut<orv::world::TerrainMap>().terrain.attributes[132 + 256 * 120] = 2;
  app.walk(east({130, 120}, 4));
  app.frames(20);
  EXPECT_EQ(app.sent().size(), 1u);  // onto 131; 132 is a wall
  EXPECT_TRUE(app.player().path.empty());

  HeroApp ice(0.05, {90, 100});
  ice.world().resource_mut<orv::world::TerrainMap>().record.map = 82;
  // Row 100 of the ring starts at x 96.
  ice.walk(east({90, 100}, 8));
  for (int i = 0; i < 60; ++i) {
    ice.frame();
    if (ice.player().unechoed > 0) ice.echo();
  }
  EXPECT_EQ(ice.player().tile, (Tile{95, 100}));
  EXPECT_TRUE(ice.player().path.empty());
}

TEST(HeroWalk, DeathEmptiesThePathAndAPushHoldsStill) {
  HeroApp app(0.05);
  app.walk(east({130, 120}, 3));
  app.player().dead = true;
  app.frame();
  EXPECT_TRUE(app.player().path.empty());
  EXPECT_TRUE(app.sent().empty());
}

TEST(HeroWalk, FacesTheWayItWalksAndCountsMovingTime) {
  HeroApp app(0.05);
  app.walk(east({130, 120}, 2));
  app.frames(3);
  // Walking east (+x): atan2(0, 1) + 90 degrees about z.
  const glm::vec3 forward = app.place().rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
  EXPECT_GT(app.player().moving_for, 0.1f);
}

}  // namespace

namespace {

using namespace orv::player;
using orv::player::test::HeroApp;

TEST(HeroIdleTurn, TurnsOnceAfterTheCursorStaysOnASideForOnePointSixSeconds) {
  HeroApp app(0.1);
  app.camera_over({13050.0f, 12050.0f});
  const auto cursor = [&](float y) { app.world().get_mut<engine::Window>(app.window)->cursor_position = glm::vec2(320.0f, y); };
  cursor(80.0f);  // ahead of the camera, which looks toward -x, +y
  app.frames(15);
  EXPECT_TRUE(app.sent().empty());
  app.frames(2);
  EXPECT_EQ(app.sent(), (std::vector<orv::net::Packet>{{0xC1, 0x05, 0x18, 0x06, 0x7A}}));
  app.frames(20);
  EXPECT_TRUE(app.sent().empty());  // it faces that way now

  // A cursor moved between two sides faster than that never turns the hero.
  for (int i = 0; i < 6; ++i) {
    cursor(i % 2 == 0 ? 300.0f : 80.0f);
    app.frames(10);
  }
  EXPECT_TRUE(app.sent().empty());
}

// The hero's control state follows the interface each frame: the chat line or a text field holding
// the keyboard and the open system menu hold the idle turn (and show in HeroControl, as the freeze
// lines and the focus-back line read them), and so does the window's focus.
TEST(HeroIdleTurn, TypingAndTheSystemMenuHoldTheTurnAndShowInTheControlState) {
  struct Case {
    const char* what;
    bool chat_line, field, menu, focus_lost;
  } cases[] = {{"the chat line", true, false, false, false},
               {"a text field", false, true, false, false},
               {"the system menu", false, false, true, false},
               {"no focus", false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroApp app(0.1);
    app.world().init_resource<HeroControl>();
    app.world().insert_resource(orv::canvas::Typing{c.chat_line, c.field});
    orv::menu::MenuOptions menu;
    menu.menu_open = c.menu;
    app.world().insert_resource(menu);
    app.app.add_systems(engine::Update, mirror_hero_control);
    app.camera_over({13050.0f, 12050.0f});
    auto* window = app.world().get_mut<engine::Window>(app.window);
    window->cursor_position = glm::vec2(320.0f, 80.0f);
    window->focused = !c.focus_lost;
    app.frames(30);
    const HeroControl& control = app.world().resource<HeroControl>();
    EXPECT_EQ(control.typing, c.chat_line || c.field);
    EXPECT_EQ(control.menu_open, c.menu);
    EXPECT_EQ(control.window_focus, !c.focus_lost);
    if (c.focus_lost) continue;  // the focus is only told; the turn is the pointer's
    EXPECT_TRUE(app.sent().empty()) << "the hero turned after the pointer";
    app.world().insert_resource(orv::canvas::Typing{});
    app.world().resource_mut<orv::menu::MenuOptions>().menu_open = false;
    app.frames(18);
    EXPECT_EQ(app.sent(), (std::vector<orv::net::Packet>{{0xC1, 0x05, 0x18, 0x06, 0x7A}})) << "free again, it turns";
  }
}

// In a window taller than 4:3 the canvas stands on the window's bottom, as the bottom bar places
// it: a cursor 80 rows down that canvas is ahead of the camera (in the window's upper half it
// would be behind a centred canvas's row 180).
TEST(HeroIdleTurn, ReadsTheCursorOnTheBottomPlacedCanvas) {
  HeroApp app(0.1);
  app.camera_over({13050.0f, 12050.0f});
  auto* window = app.world().get_mut<engine::Window>(app.window);
  window->resolution.physical_height = 960;
  window->cursor_position = glm::vec2(320.0f, 480.0f + 80.0f);
  app.frames(17);
  EXPECT_EQ(app.sent(), (std::vector<orv::net::Packet>{{0xC1, 0x05, 0x18, 0x06, 0x7A}}));
}

// Under the touch controls with a game view under 460 high the hero does not turn after the cursor.
TEST(HeroIdleTurn, ASmallTouchViewNeverTurnsTheHero) {
  HeroApp app(0.1);
  app.camera_over({13050.0f, 12050.0f});
  app.world().get_mut<engine::Window>(app.window)->cursor_position = glm::vec2(320.0f, 80.0f);
  app.world().get_mut<engine::Window>(app.window)->resolution.physical_height = 450;
  orv::touch::set_touch_active(true);
  app.frames(30);
  orv::touch::set_touch_active(false);
  EXPECT_TRUE(app.sent().empty());
}

}  // namespace

namespace {

using namespace orv::player;
using orv::player::test::HeroApp;

TEST(HeroWalk, Effect56HalvesTheSpeed) {
  for (const bool slowed : {false, true}) {
    HeroApp app(0.05);
    if (slowed) app.world().insert_resource(orv::effects::Buffs{{{512u, {56}}}});
    app.walk({{131, 120}, {132, 120}});
    app.frames(4);  // 0.2 s
    const float walked = app.place().translation.x - 13050.0f;
    EXPECT_NEAR(walked, slowed ? 30.0f : 60.0f, 0.5f) << slowed;
  }
}

}  // namespace

namespace {

// A walk that ends beside a seat: the hero sits on it, facing its way, told to the server, with
// the seat's sound; a spot the walk ended too far from is dropped without a pose.
TEST(HeroWalk, AWalkToASeatEndsSeatedOnIt) {
  HeroApp app(0.02);
  app.world().insert(app.hero, orv::assets::Animated{});
  app.walk(east({130, 120}, 2));
  app.player().operate = OperateSpot{SeatKind::Sit, {133, 120}, "seat", 90.0f, glm::vec3(13350.0f, 12050.0f, 4.0f)};
  std::vector<orv::net::Packet> sent;
  std::vector<std::string> sounds;
  for (int frame = 0; frame < 200 && !app.player().pose; ++frame) {
    app.frame();
    for (auto& p : app.sent()) sent.push_back(p);
    for (const auto& s : app.world().read<orv::audio::Sfx>()) sounds.push_back(s.path);
    while (app.player().unechoed > 0) {
      app.echo();
      app.frame();
      for (const auto& s : app.world().read<orv::audio::Sfx>()) sounds.push_back(s.path);
    }
  }
  ASSERT_TRUE(app.player().pose.has_value());
  EXPECT_FALSE(app.player().operate);
  EXPECT_EQ(app.player().tile, (Tile{133, 120}));
  EXPECT_EQ(app.place().translation, glm::vec3(13350.0f, 12050.0f, 4.0f));
  for (auto& p : app.sent()) sent.push_back(p);
  ASSERT_GE(sent.size(), 4u);
  // Two steps, then the seat (a walk packet with no steps, on the seat's tile) and the pose.
  EXPECT_EQ(sent[2][2], 0xD4);
  EXPECT_EQ(sent[2].size(), 6u);
  EXPECT_EQ(sent[2][3], 133);
  EXPECT_EQ(sent[3][2], 0x18);
  EXPECT_EQ(sounds, std::vector<std::string>{"Sound/pDropItem.wav"});

  HeroApp far(0.02);
  far.world().insert(far.hero, orv::assets::Animated{});
  far.player().operate = OperateSpot{SeatKind::Lean, {135, 120}, "lean spot", 0.0f, glm::vec3(0.0f)};
  far.frames(3);
  EXPECT_FALSE(far.player().operate) << "the spot is used up";
  EXPECT_FALSE(far.player().pose);
  EXPECT_EQ(far.player().tile, (Tile{130, 120}));
}

}  // namespace

namespace {

// Two steps unanswered for 10 s: the frame the echo watch gives up sends nothing and moves nothing;
// the walk goes on from the next frame.
TEST(HeroWalk, TheEchoWatchsExpiryFrameStaysPut) {
  orv::test::LogCapture log;
  HeroApp app(0.05);
  app.walk(east({130, 120}, 5));
  app.frames(20);
  ASSERT_EQ(app.sent().size(), 2u);
  while (log.count("no echo for our steps in 10 s; walking on") == 0) {
    ASSERT_TRUE(app.sent().empty());
    app.frame();
  }
  EXPECT_TRUE(app.sent().empty()) << "no step in the frame the watch expires";
  EXPECT_EQ(app.player().tile, (Tile{132, 120}));
  EXPECT_FLOAT_EQ(app.place().translation.x, centre_of({132, 120}).x);
  app.frame();
  EXPECT_EQ(app.sent().size(), 1u);
  EXPECT_EQ(app.player().tile, (Tile{133, 120}));
}

// A turn request (a cast's aim) that ends on the centre of the tile under the cursor turns the
// hero toward the cursor's own point, also in the frames of a push's slide.
TEST(HeroTurn, TowardTheCursorsPointAlsoWhileGliding) {
  for (const bool gliding : {false, true}) {
    SCOPED_TRACE(gliding ? "gliding" : "standing");
    HeroApp app(0.02);
    app.camera_over({13230.0f, 12070.0f});  // in tile (132, 120), whose centre is (13250, 12050)
    if (gliding) app.player().glide = 0.3f;
    app.player().turn_to = std::pair{200.0f, 0.0f};  // from the centre of (130, 120) to that centre
    app.frame();
    EXPECT_FALSE(app.player().turn_to);
    const float toward_point = glm::degrees(std::atan2(20.0f, 180.0f)) + 90.0f;
    EXPECT_NEAR(heading_degrees(app.place().rotation), toward_point, 0.05f);
  }
}

// A held charge (action 72) plays on while the hero may not turn idly (the charge's effect 61 is
// on it); once the effect is gone the stand stance takes over.
TEST(HeroStance, AHeldChargeGivesWayOnceTheHeroMayTurnIdly) {
  HeroApp app(0.04);
  orv::assets::Animated charge;
  charge.action = 72;
  charge.looping = true;
  charge.speed = 6.25f;
  app.world().insert(app.hero, charge);
  app.world().insert_resource(orv::effects::Buffs{{{512u, {61}}}});
  app.frames(3);
  EXPECT_EQ(app.world().get<orv::assets::Animated>(app.hero)->action, 72u);
  app.world().resource_mut<orv::effects::Buffs>().by_index.clear();
  app.frame();
  EXPECT_EQ(app.world().get<orv::assets::Animated>(app.hero)->action, hero_stances(app.player(), 0).stand.action);
}

}  // namespace
