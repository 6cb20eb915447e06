#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "chat/chat_log.hpp"
#include "combat_core/hovered.hpp"
#include "hero_fixture.hpp"
#include "player/operate_spots.hpp"
#include "world/objects/object_entities.hpp"
#include "orv/models/bmd_model.hpp"
#include "player_core/path_areas.hpp"
#include "support/log_capture.hpp"
#include "windows_core/open.hpp"
#include "ui/panes.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace orv::player;
using orv::player::test::HeroApp;
using engine::ButtonState;

TEST(HeroClick, AGroundClickWalksToTheTileUnderTheCursor) {
  orv::test::LogCapture log;
  HeroApp app(0.02);
  app.camera_over({13650.0f, 12050.0f});  // tile (136, 120)
  app.frame();                            // the button is seen up: presses count from now
  app.left(ButtonState::Pressed);
  app.frame();
  EXPECT_EQ(app.player().goal, (Tile{136, 120}));
  EXPECT_EQ(app.player().path.size(), 5u);  // the first step went out in the same frame
  EXPECT_TRUE(app.world().resource<MoveMarker>().shown);
  EXPECT_EQ(app.world().resource<MoveMarker>().last, (Tile{136, 120}));
  EXPECT_EQ(log.count("player: walk to (136, 120) from (130, 120), path 6"), 1);
  app.left(ButtonState::Released);
  app.frame();
  EXPECT_EQ(app.sent().size(), 1u);
}

TEST(HeroClick, APressHeldIntoTheWorldWaitsForItsRelease) {
  orv::test::LogCapture log;
  HeroApp app;
  app.camera_over({13650.0f, 12050.0f});
  app.left(ButtonState::Pressed);
  app.frame();
  EXPECT_FALSE(app.player().goal.has_value());
  EXPECT_EQ(log.count("click dropped, the press that entered the world was never let go"), 1);
  app.left(ButtonState::Released);
  app.frame();
  app.left(ButtonState::Pressed);
  app.frame();
  EXPECT_EQ(app.player().goal, (Tile{136, 120}));
}

// A press on a button that closes its window (a dialog's Next) is held on over the ground the
// window leaves: it walks nowhere until it is let go.
TEST(HeroClick, APressThatBeganOnTheInterfaceNeverWalks) {
  HeroApp app;
  app.camera_over({13650.0f, 12050.0f});
  app.frame();
  app.world().insert_resource(orv::windows::PointerOverUi{true});
  app.left(ButtonState::Pressed);
  app.frame();
  app.world().insert_resource(orv::windows::PointerOverUi{false});
  app.frame();
  app.frame();
  EXPECT_FALSE(app.player().goal.has_value()) << "the held press steers no walk";
  app.left(ButtonState::Released);
  app.frame();
  app.left(ButtonState::Pressed);
  app.frame();
  EXPECT_EQ(app.player().goal, (Tile{136, 120})) << "the next press walks";
}

TEST(HeroClick, ShiftOrAltClickOnTheGroundDoesNotWalk) {
  for (auto key : {engine::KeyCode::ShiftLeft, engine::KeyCode::AltRight}) {
    orv::test::LogCapture log;
    HeroApp app;
    app.camera_over({13650.0f, 12050.0f});
    app.frame();
    app.world().write(engine::KeyboardInput{.key_code = key, .state = ButtonState::Pressed});
    app.left(ButtonState::Pressed);
    app.frame();
    EXPECT_FALSE(app.player().goal.has_value());
    EXPECT_EQ(log.count("held: the ground click does not walk"), 1);
  }
}

TEST(HeroClick, ClicksDuringAnAttackAreQueuedAndActedOnOrDropped) {
  orv::test::LogCapture log;
  HeroApp app(0.1);
  app.camera_over({13650.0f, 12050.0f});
  auto model = std::make_shared<orv::bmd::BmdModel>();
  model->actions.push_back({10, false, 0});
  for (int i = 0; i < 60; ++i) model->actions.push_back({10, false, 0});
  orv::assets::Animated animated;
  animated.model = model;
  animated.action = 40;  // an attack
  animated.frame = 3.0f;
  app.world().insert(app.hero, animated);
  app.frame();
  app.left(ButtonState::Pressed);
  app.frame();
  EXPECT_FALSE(app.player().goal.has_value());
  EXPECT_EQ(log.count("player: click queued Walk((136, 120)) (replaces None), action 40 still playing"), 1);
  app.left(ButtonState::Released);
  app.frame();
  // The action ends 1 s later: the queued walk is taken.
  app.world().get_mut<orv::assets::Animated>(app.hero)->frame = 9.0f;
  app.frame();
  EXPECT_EQ(app.player().goal, (Tile{136, 120}));
  EXPECT_EQ(log.count("player: queued click acted: Walk((136, 120)) (action 40 ended)"), 1);

  // Queued, then the action runs 2.5 s: silently dropped.
  app.player().goal.reset();
  app.player().path.clear();
  app.frames(10);  // at rest: a moving hero ends any action at once
  auto& anim = *app.world().get_mut<orv::assets::Animated>(app.hero);
  anim.action = 40;
  anim.looping = false;
  anim.frame = 1.0f;
  anim.speed = 0.0f;
  app.left(ButtonState::Pressed);
  app.frame();
  app.left(ButtonState::Released);
  app.frames(25);
  app.world().get_mut<orv::assets::Animated>(app.hero)->frame = 9.0f;
  app.frame();
  EXPECT_FALSE(app.player().goal.has_value());
  EXPECT_EQ(log.count("queued click acted"), 1);
}

// A model held still (the charge's pose) has not reached its last key: its action still plays,
// whatever frame it stands on, so a press is queued, not walked; a press raised elsewhere builds
// no intent and is dropped.
TEST(HeroClick, APressDuringAHeldAttackIsQueuedOrDroppedWhenRaisedElsewhere) {
  for (const bool elsewhere : {false, true}) {
    orv::test::LogCapture log;
    HeroApp app;
    app.camera_over({13650.0f, 12050.0f});
    auto model = std::make_shared<orv::bmd::BmdModel>();
    for (int i = 0; i < 73; ++i) model->actions.push_back({10, false, 0});
    orv::assets::Animated animated;
    animated.model = model;
    animated.action = 72;
    animated.frame = 9.0f;  // the last key
    animated.held_still = 72;
    app.world().insert(app.hero, animated);
    app.frame();
    app.world().resource_mut<Press>().elsewhere = elsewhere;
    app.left(ButtonState::Pressed);
    app.frame();
    EXPECT_FALSE(app.player().goal.has_value()) << elsewhere;
    EXPECT_EQ(app.world().resource<ClickQueue>().intent.has_value(), !elsewhere);
    EXPECT_EQ(log.count("player: click queued Walk((136, 120)) (replaces None), action 72 still playing (frame 9.0)"),
              elsewhere ? 0 : 1);
    EXPECT_EQ(log.count("player: click dropped, action 72 still playing (frame 9.0; target None)"), elsewhere ? 1 : 0);
  }
}

TEST(HeroClick, EscapeClearsTheQueuedClick) {
  orv::test::LogCapture log;
  HeroApp app;
  app.world().resource_mut<ClickQueue>().intent = WalkTo{{140, 122}};
  auto model = std::make_shared<orv::bmd::BmdModel>();
  for (int i = 0; i < 41; ++i) model->actions.push_back({10, false, 0});
  orv::assets::Animated animated;
  animated.model = model;
  animated.action = 40;
  app.world().insert(app.hero, animated);
  app.world().write(engine::KeyboardInput{.key_code = engine::KeyCode::Escape, .state = ButtonState::Pressed});
  app.frame();
  EXPECT_FALSE(app.world().resource<ClickQueue>().intent.has_value());
  EXPECT_EQ(log.count("player: queued click Walk((140, 122)) cleared"), 1);
}

}  // namespace

namespace {

using namespace orv::player;
using orv::player::test::HeroApp;
using engine::ButtonState;

TEST(HeroClick, AWalkTargetOnTheIceWithoutWingsShowsTheNoticeAtMostEveryFiveSeconds) {
  HeroApp app(0.1, {90, 100});
  app.world().resource_mut<orv::world::TerrainMap>().record.map = 82;
  app.world().init_resource<orv::chat::ChatLog>();
  app.camera_over({10050.0f, 10050.0f});  // tile (100, 100), inside the ring
  app.frame();
  const auto notices = [&] {
    int n = 0;
    for (const auto& line : app.world().resource<orv::chat::ChatLog>().notice_ring) {
      if (line.text != "You need wings to cross the ice.") continue;
      ++n;
      // RGB (100, 150, 255) / 255, opaque: the values as they are, like every blue notice.
      EXPECT_FLOAT_EQ(line.colour.r, 100.0f / 255.0f);
      EXPECT_FLOAT_EQ(line.colour.g, 150.0f / 255.0f);
      EXPECT_FLOAT_EQ(line.colour.b, 1.0f);
      EXPECT_FLOAT_EQ(line.colour.a, 1.0f);
    }
    return n;
  };
  app.left(ButtonState::Pressed);
  app.frame();
  EXPECT_EQ(notices(), 1);
  // The path stops short of the ice.
  for (const Tile& t : app.player().path) EXPECT_FALSE(in_flight_only_area(82, t.first, t.second));
  app.left(ButtonState::Released);
  app.frame();
  app.left(ButtonState::Pressed);  // 0.2 s later: no second notice
  app.frame();
  app.left(ButtonState::Released);
  app.frame();
  EXPECT_EQ(notices(), 1);
  app.frames(50);
  app.player().goal.reset();
  app.left(ButtonState::Pressed);  // 5 s on
  app.frame();
  EXPECT_EQ(notices(), 2);
}

// An NPC stands on the tile under the cursor. With no talk open, or another kind of talk, the
// click talks to it; with a shop or the vault open it walks there instead.
TEST(HeroClick, AnNpcClickedWhileAShopOrTheVaultIsOpenWalksInsteadOfTalking) {
  struct Case {
    std::optional<std::string> open_talk;
    bool talks;
  };
  for (const Case& c : {Case{std::nullopt, true}, Case{"soldier", true}, Case{"shop", false}, Case{"vault", false}}) {
    orv::test::LogCapture log;
    engine::log::init({.filter = "info,orv_client::player=debug"});  // the next capture sets it back
    HeroApp app;
    app.camera_over({13650.0f, 12050.0f});  // tile (136, 120)
    orv::actors::Actor npc;
    npc.kind = orv::actors::ActorKind::Monster;
    npc.plain_monster = false;
    npc.index = 77;
    npc.class_number = 250;
    npc.tile = {136, 120};
    const engine::Entity e = app.world().spawn(std::move(npc));
    app.world().insert_resource(orv::combat::Hovered{e});
    orv::windows::Open open;
    if (c.open_talk) open.talk = orv::windows::Open::Talk{"Merchant", 135, 118, *c.open_talk};
    app.world().insert_resource(std::move(open));
    app.frame();
    app.left(ButtonState::Pressed);
    app.frame();
    const std::string what = c.open_talk.value_or("no talk");
    EXPECT_EQ(app.player().talk_target.has_value(), c.talks) << what;
    EXPECT_EQ(app.player().goal.has_value(), !c.talks) << what;
    if (!c.talks) EXPECT_EQ(app.player().goal, (Tile{136, 120})) << what;
    EXPECT_EQ(log.count("player: NPC 77 under the click, a shop or the vault is open: walks, no talk"), c.talks ? 0 : 1)
        << what;
    // The debug line of every fresh press: cursor, window, scale, canvas point and ground tile.
    EXPECT_EQ(log.count("web: click at 320,240 of 640x480 @1 (ORV 320,240) -> world (136, 120)"), 1) << what;
  }
  engine::log::init({});
}

// A press on an actor the target rule lets the hero attack: a plain monster is attacked from a
// safe tile too; another player only off it (here with Ctrl held), else the press logs that he is
// not attackable and walks.
TEST(HeroClick, APlayerIsAttackedOnlyOffTheSafeZoneAPlainMonsterFromAnywhere) {
  struct Case {
    bool player, hero_safe;
    bool attacks;
    const char* line;
  } cases[] = {{true, true, false, "player: player 88 not attackable (pk 0, ctrl true)"},
               {true, false, true, "player: attack player 88 (Bo) with ctrl held"},
               {false, true, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.player ? "player" : "monster") << (c.hero_safe ? " from a safe tile" : ""));
    orv::test::LogCapture log;
    HeroApp app;
    app.camera_over({13650.0f, 12050.0f});  // tile (136, 120)
    if (c.hero_safe) app.world().resource_mut<orv::world::TerrainMap>().terrain.attributes[130 + 256 * 120] = 1;
    orv::actors::Actor actor;
    actor.kind = c.player ? orv::actors::ActorKind::Player : orv::actors::ActorKind::Monster;
    actor.plain_monster = !c.player;
    actor.index = 88;
    actor.name = "Bo";
    actor.class_number = 3;
    actor.tile = {136, 120};
    app.world().insert_resource(orv::combat::Hovered{app.world().spawn(std::move(actor))});
    app.frame();
    app.world().write(engine::KeyboardInput{.key_code = engine::KeyCode::ControlLeft, .state = ButtonState::Pressed});
    app.left(ButtonState::Pressed);
    app.frame();
    EXPECT_EQ(app.player().attack_target, c.attacks ? std::optional<std::uint16_t>(88) : std::nullopt);
    EXPECT_EQ(app.player().goal.has_value(), !c.attacks) << "a press that does not attack walks";
    if (c.line) EXPECT_EQ(log.count(c.line), 1);
  }
}

// A seat under the pointer: the click walks the hero to it with the hero's own path set-up (around
// the tile the server refused), keeps it as the walk's end and seats the hero on arrival.
TEST(HeroClick, AClickOnASeatWalksThereAroundARefusedTileAndSitsDown) {
  orv::test::LogCapture log;
  HeroApp app(0.02);
  app.world().insert(app.hero, orv::assets::Animated{});
  app.world().init_resource<orv::world::HoveredOperate>();
  app.app.add_systems(engine::Update, hover_operate_spots).before(handle_world_click);
  orv::world::SeatSpot seat;
  seat.tile_x = 133;
  seat.tile_y = 120;
  seat.position = orv::player::test::centre_of({133, 120});
  seat.distance = 100.0f;
  seat.angle_z = 90.0f;
  app.world().resource_mut<orv::world::TerrainMap>().seats = {seat};
  app.player().avoided = {{131, 120}};
  app.camera_over({13350.0f, 12050.0f});
  app.frame();
  ASSERT_TRUE(app.world().resource<orv::world::HoveredOperate>().spot);
  app.left(ButtonState::Pressed);
  app.frame();
  app.left(ButtonState::Released);
  ASSERT_TRUE(app.player().operate);
  EXPECT_EQ(app.player().operate->kind, SeatKind::Sit);
  EXPECT_EQ(log.count("player: to the Sit at [133, 120]"), 1);
  std::vector<Tile> entered;
  for (int frame = 0; frame < 200 && !app.player().pose; ++frame) {
    if (entered.empty() || entered.back() != app.player().tile) entered.push_back(app.player().tile);
    app.frame();
    while (app.player().unechoed > 0) {
      app.echo();
      app.frame();
    }
  }
  EXPECT_TRUE(app.player().pose) << "seated at the walk's end";
  EXPECT_EQ(app.player().tile, (Tile{133, 120}));
  EXPECT_EQ(std::count(entered.begin(), entered.end(), Tile{131, 120}), 0);
}

}  // namespace

namespace {

// The mix box is the side window "zaldrin": while it is open a ground click does not walk, nor does
// the button held on; once it closes the same click walks.
// The combination machine's box and the gateway dialog each refuse the move: the press, and the
// button held on after it, walk nowhere until the box or dialog is closed.
TEST(HeroClick, AGroundClickWhileTheMixBoxOrTheGatewayDialogIsOpenIsRefused) {
  for (const bool mix : {true, false}) {
    orv::test::LogCapture log;
    HeroApp app;
    app.camera_over({13650.0f, 12050.0f});  // tile (136, 120)
    orv::windows::Open open;
    if (mix) {
      open.side = orv::windows::SideWindow{};
      open.side->name = "zaldrin";
    }
    app.world().insert_resource(std::move(open));
    app.world().init_resource<orv::ui::Panes>();
    if (!mix) app.world().resource_mut<orv::ui::Panes>().open("vhoskar", 100.0f, 100.0f, 200.0f, 100.0f);
    app.frame();
    app.left(ButtonState::Pressed);
    app.frame();
    EXPECT_FALSE(app.player().goal.has_value());
    EXPECT_EQ(log.count(mix ? "player: click ignored, the mix box is open: the move is refused"
                            : "player: click ignored, the gateway dialog is open: the move is refused"),
              1);
    app.frame();  // the button held on does not steer a walk either
    EXPECT_FALSE(app.player().goal.has_value()) << mix;
    app.left(ButtonState::Released);
    app.frame();
    orv::windows::close_side_window(app.world().resource_mut<orv::windows::Open>());
    app.world().resource_mut<orv::ui::Panes>().close("vhoskar");
    app.left(ButtonState::Pressed);
    app.frame();
    EXPECT_EQ(app.player().goal, (Tile{136, 120}));
  }
}

}  // namespace
