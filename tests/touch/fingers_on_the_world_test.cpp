// Fingers on the world, through the touch controls and the menu's own systems: a hold on another
// player opens the player menu, whose store row leads while his personal store is open, and the
// row the finger presses runs its command; a monster under a finger is pressed at its head; beside
// the open full map a finger steers like a stick.
#include "actors/actor.hpp"
#include "cmdwin/command_state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/text.hpp"
#include "fan/fan_state.hpp"
#include "pings/marks.hpp"
#include "player/records.hpp"
#include "player_core/hero_control.hpp"
#include "support/top_camera.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/menu_row.hpp"
#include "trade_core/state.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "ui/window_env.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using orv::touch::Fingers;
namespace tp = orv::touch_play;

constexpr glm::vec2 kViewCentre{400.0f, 200.0f};  // where the top camera sees the world's origin

struct MenuRig : toolkit_test::Toolkit {
  std::shared_ptr<std::vector<orv::cmdwin::Command>> sent = std::make_shared<std::vector<orv::cmdwin::Command>>();
  MenuRig() : toolkit_test::Toolkit(true, 800, 400) {
    world().insert_resource(engine::TimeUpdateStrategy{0.1f});
    world().init_resource<Fingers>();
    world().init_resource<orv::touch::MenuRows>();
    world().init_resource<orv::trade::Store>();
    app.add_message<orv::cmdwin::Command>();
    app.add_message<orv::fan::Held>();
    app.add_message<orv::fan::Lifted>();
    app.add_message<orv::pings::Place>();
    app.add_systems(engine::PreUpdate, tp::touch_controls).before(engine::InputSystems{});
    app.add_systems(engine::Update, {tp::show_player_menu, tp::pick_menu_row});
    app.add_systems(engine::Update, engine::named("sent", [out = sent](engine::World& w) {
                      for (const auto& c : w.read<orv::cmdwin::Command>()) out->push_back(c);
                    }));
    test_support::spawn_top_camera(world(), 800, 400);
    orv::player::Player hero;
    hero.tile = {128, 120};
    world().spawn(hero, engine::GlobalTransform{engine::Transform::from_xyz(300, 0, 0).matrix()});
  }
  void actor(std::uint16_t index, orv::actors::ActorKind kind, std::uint16_t number = 0) {
    orv::actors::Actor a;
    a.index = index;
    a.kind = kind;
    a.class_number = number;
    a.name = "Ivo";
    a.tile = {127, 120};
    world().spawn(a, engine::GlobalTransform{});
  }
  void touch(engine::TouchPhase phase, std::uint64_t id, glm::vec2 at) { world().write(engine::TouchInput{phase, at, id, window}); }
  Fingers& fingers() { return world().resource_mut<Fingers>(); }
  const std::vector<std::pair<std::uint64_t, glm::vec2>>& rows() { return world().resource<orv::touch::MenuRows>().rows; }
  // Holds a finger on the player until the menu is built, and lifts it.
  void open_menu() {
    touch(engine::TouchPhase::Started, 1, kViewCentre);
    for (int i = 0; i < 8 && rows().empty(); ++i) frame();
    touch(engine::TouchPhase::Ended, 1, kViewCentre);
    frame();
  }
};

TEST(TouchPlayerMenu, TheStoreRowLeadsForAnOpenStoreAndAPressedRowRunsItsCommand) {
  MenuRig t;
  t.actor(260, orv::actors::ActorKind::Player);
  t.world().resource_mut<orv::trade::Store>().titles[260] = "Cheap shields";
  t.frame();
  t.open_menu();
  ASSERT_TRUE(t.fingers().menu_open);
  ASSERT_EQ(t.rows().size(), 8u);
  EXPECT_EQ(t.rows()[0].first, 1u) << "the store's row first";
  EXPECT_EQ(t.rows()[1].first, 0u);
  ASSERT_TRUE(t.fingers().menu_rect);
  EXPECT_FLOAT_EQ(t.fingers().menu_rect->second.y - t.fingers().menu_rect->first.y, 34.0f * 8 + 22.0f);
  // The finger on a row is a plain press there: the cursor goes onto it with the left button, whose
  // press the interface turns into the row's (this headless world lays nothing out: set by hand).
  const glm::vec2 store_row = t.rows()[0].second;
  t.touch(engine::TouchPhase::Started, 2, store_row);
  t.frame();
  EXPECT_EQ(t.world().get<engine::Window>(t.window)->cursor_position, store_row);
  EXPECT_TRUE(t.fingers().menu_open) << "a finger alone picks nothing";
  EXPECT_TRUE(t.sent->empty());
  std::optional<engine::Entity> pressed;
  for (auto [e, row] : t.world().query<const orv::touch::MenuRow>())
    if (row.entry == 1) pressed = e;
  ASSERT_TRUE(pressed);
  t.set_interaction(*pressed, engine::Interaction::Pressed);
  t.frame();
  t.touch(engine::TouchPhase::Ended, 2, store_row);
  t.frame();
  ASSERT_EQ(t.sent->size(), 1u);
  EXPECT_EQ((*t.sent)[0].command, orv::cmdwin::CommandKind::Buy);
  EXPECT_EQ((*t.sent)[0].target, 260);
  EXPECT_FALSE(t.fingers().menu_open);
  EXPECT_TRUE(t.rows().empty()) << "the menu closed with the pick";

  // Once his store closes the menu has the seven social rows, Trade first.
  t.world().resource_mut<orv::trade::Store>().titles.clear();
  t.frame();
  t.frame();  // the deferred tap of the row's finger has gone by
  t.frame();
  t.frame();
  t.open_menu();
  ASSERT_EQ(t.rows().size(), 7u);
  EXPECT_EQ(t.rows()[0].first, 0u);
  // A finger outside the panel closes the menu and runs nothing.
  t.touch(engine::TouchPhase::Started, 3, {5.0f, 5.0f});
  t.frame();
  EXPECT_FALSE(t.fingers().menu_open);
  EXPECT_EQ(t.sent->size(), 1u);
}

TEST(TouchPlayerMenu, TwoRowsPressedInOneFrameRunBothCommands) {
  MenuRig t;
  t.actor(260, orv::actors::ActorKind::Player);
  t.frame();
  t.open_menu();
  ASSERT_EQ(t.rows().size(), 7u);
  std::vector<engine::Entity> rows;
  for (auto [e, row] : t.world().query<const orv::touch::MenuRow>())
    if (row.entry == 0 || row.entry == 2) rows.push_back(e);
  ASSERT_EQ(rows.size(), 2u);
  for (engine::Entity e : rows) t.set_interaction(e, engine::Interaction::Pressed);
  t.frame();
  ASSERT_EQ(t.sent->size(), 2u);
  EXPECT_EQ((*t.sent)[0].target, 260);
  EXPECT_EQ((*t.sent)[1].target, 260);
  EXPECT_NE((*t.sent)[0].command, (*t.sent)[1].command);
  EXPECT_FALSE(t.fingers().menu_open);
}

// Trade, the first social row, is lit only for a player within two tiles of the hero on both axes
// who is not leaving; three tiles away on either axis it is dimmed.
TEST(TouchPlayerMenu, TradeIsDimmedForAPlayerThreeTilesAwayOrLeaving) {
  MenuRig t;
  t.actor(260, orv::actors::ActorKind::Player);
  const auto trade_colour = [&](std::pair<std::int32_t, std::int32_t> tile, bool leaving) -> std::optional<engine::Color> {
    for (auto [e, a] : t.world().query<orv::actors::Actor>()) a.tile = tile, a.dying = leaving;
    t.fingers().menu_open = false;
    t.frame();
    t.fingers().menu_open = true;
    t.fingers().menu_player = 260;
    t.frame();
    t.frame();
    for (auto [e, row, children] : t.world().query<const orv::touch::MenuRow, const engine::Children>())
      if (row.entry == 0)
        for (engine::Entity c : children)
          if (const auto* colour = t.world().get<engine::TextColor>(c)) return colour->color;
    return std::nullopt;
  };
  // The hero stands on (128, 120).
  const auto lit = trade_colour({126, 122}, false);
  ASSERT_TRUE(lit);
  const std::pair<std::pair<std::int32_t, std::int32_t>, bool> dim[] = {{{125, 120}, false}, {{128, 123}, false}, {{127, 120}, true}};
  for (const auto& [tile, leaving] : dim) {
    const auto c = trade_colour(tile, leaving);
    ASSERT_TRUE(c);
    EXPECT_NE(*c, *lit) << tile.first << "," << tile.second << (leaving ? " leaving" : "");
  }
  EXPECT_EQ(trade_colour({130, 118}, false), lit) << "two tiles on both axes is near";
}

// Through the touch plugin: the menu is built for whatever actor has the menu's index, its Trade
// row lit only for a character near the hero; a menu for an index nobody in view has builds no
// panel and lists no rows; and the last panel's rectangle outlives the panel.
TEST(TouchPlayerMenu, ThePluginsMenuFindsAnyActorAndKeepsTheLastRectangle) {
  toolkit_test::Toolkit t(true, 800, 400);
  t.world().insert_resource(engine::TimeUpdateStrategy{0.1f});
  t.world().init_resource<engine::Assets<engine::Image>>();
  t.app.add_message<orv::cmdwin::Command>();
  t.app.add_plugins(orv::touch::TouchPlugin{});
  test_support::spawn_top_camera(t.world(), 800, 400);
  orv::player::Player hero;
  hero.tile = {128, 120};
  t.world().spawn(hero, engine::GlobalTransform{engine::Transform::from_xyz(300, 0, 0).matrix()});
  const auto spawn = [&](std::uint16_t index, orv::actors::ActorKind kind) {
    orv::actors::Actor a;
    a.index = index;
    a.kind = kind;
    a.tile = {127, 120};
    t.world().spawn(a, engine::GlobalTransform{});
  };
  spawn(260, orv::actors::ActorKind::Player);
  spawn(270, orv::actors::ActorKind::Monster);
  const auto rows = [&] { return t.world().resource<orv::touch::MenuRows>().rows.size(); };
  // The Trade row's colour against the Party row's (always lit).
  const auto trade_lit = [&]() -> std::optional<bool> {
    std::optional<engine::Color> trade, party;
    for (auto [e, row, children] : t.world().query<const orv::touch::MenuRow, const engine::Children>())
      for (engine::Entity c : children)
        if (const auto* colour = t.world().get<engine::TextColor>(c)) (row.entry == 0 ? trade : party) = colour->color;
    if (!trade || !party) return std::nullopt;
    return *trade == *party;
  };
  const auto open_for = [&](std::uint16_t index) {
    t.world().resource_mut<Fingers>().menu_open = true;
    t.world().resource_mut<Fingers>().menu_player = index;
    t.frame();
    t.frame();
  };
  t.frame();
  open_for(260);
  ASSERT_EQ(rows(), 7u);
  EXPECT_EQ(trade_lit(), true) << "a player a tile away";
  const auto panel = t.world().resource<Fingers>().menu_rect;
  ASSERT_TRUE(panel);
  t.world().resource_mut<Fingers>().menu_open = false;
  t.frame();
  t.frame();
  EXPECT_EQ(rows(), 0u);
  EXPECT_TRUE(t.with<orv::touch::MenuRow>().empty());
  EXPECT_EQ(t.world().resource<Fingers>().menu_rect, panel) << "closing leaves the rectangle";
  open_for(300);
  EXPECT_EQ(rows(), 0u) << "nobody in view has index 300";
  EXPECT_TRUE(t.with<orv::touch::MenuRow>().empty());
  EXPECT_EQ(t.world().resource<Fingers>().menu_rect, panel);
  open_for(270);
  EXPECT_EQ(rows(), 7u) << "a monster's index finds the monster";
  EXPECT_EQ(trade_lit(), false) << "no character class: no trade, though a tile away";
}

// The menu stands beside the player, centred on the point 60 units up his own figure: with the map
// root turning the ground's up into the world's (here the camera's screen up), that is above his
// feet on the screen, not beside them.
TEST(TouchPlayerMenu, TheMenuStandsBesideThePlayerOverHisFeet) {
  MenuRig t;
  const glm::quat upright = glm::angleAxis(-1.5707964f, glm::vec3(1.0f, 0.0f, 0.0f));  // his z is the world's y
  orv::actors::Actor ivo;
  ivo.index = 260;
  ivo.kind = orv::actors::ActorKind::Player;
  ivo.name = "Ivo";
  ivo.tile = {127, 120};
  t.world().spawn(ivo, engine::GlobalTransform{engine::Transform{glm::vec3(0.0f), upright, glm::vec3(1.0f)}.matrix()});
  t.frame();
  t.open_menu();
  ASSERT_TRUE(t.fingers().menu_rect);
  const auto [low, high] = *t.fingers().menu_rect;
  const auto camera = engine::sole_active_camera_3d(t.world());
  ASSERT_TRUE(camera);
  const auto over = engine::world_to_viewport(camera->computed, camera->transform, glm::vec3(0.0f, 60.0f, 0.0f));
  ASSERT_TRUE(over);
  EXPECT_LT(over->y, kViewCentre.y - 20.0f) << "60 units up the figure is above the feet on screen";
  EXPECT_FLOAT_EQ(low.x, over->x + 36.0f) << "right of him";
  EXPECT_NEAR((low.y + high.y) / 2.0f, over->y, 0.01f) << "centred on the point over his feet";
}

TEST(TouchPlayerMenu, AMonsterUnderAFingerIsPressedAtItsHead) {
  MenuRig t;
  t.actor(300, orv::actors::ActorKind::Monster, 7);
  t.frame();
  const glm::vec2 finger = kViewCentre + glm::vec2(20.0f, 20.0f);  // within a fingertip of the figure
  t.touch(engine::TouchPhase::Started, 1, finger);
  t.frame();
  EXPECT_EQ(t.fingers().hold_state, orv::touch::kNone) << "no player hold";
  ASSERT_TRUE(t.fingers().first);
  EXPECT_EQ(t.fingers().first_start, kViewCentre) << "the press lands on the monster, not beside it";
  EXPECT_EQ(t.world().get<engine::Window>(t.window)->cursor_position, kViewCentre);
}

// Dragged off the player before the menu opens, the finger is an ordinary one from where it went
// down: no menu, no selection.
TEST(TouchPlayerMenu, AHoldDraggedAwayBecomesAnOrdinaryFinger) {
  MenuRig t;
  t.actor(260, orv::actors::ActorKind::Player);
  t.frame();
  t.touch(engine::TouchPhase::Started, 1, kViewCentre);
  t.frame();
  ASSERT_EQ(t.fingers().hold_state, 0);
  t.touch(engine::TouchPhase::Moved, 1, kViewCentre + glm::vec2(15.0f, 0.0f));
  t.frame();
  EXPECT_EQ(t.fingers().hold_state, orv::touch::kNone);
  EXPECT_EQ(t.fingers().first, 1u);
  EXPECT_EQ(t.fingers().first_start, kViewCentre);
  EXPECT_TRUE(t.fingers().stick) << "a drag of 15 px on the view steers";
  for (int i = 0; i < 6; ++i) t.frame();
  EXPECT_FALSE(t.fingers().menu_open);
  t.touch(engine::TouchPhase::Ended, 1, kViewCentre + glm::vec2(15.0f, 0.0f));
  t.frame();
  EXPECT_FALSE(t.fingers().selected);
  EXPECT_FALSE(t.fingers().first);
}

TEST(TouchMapStick, BesideTheOpenMapAFingerSteersTheHero) {
  MenuRig t;
  t.world().resource_mut<orv::ui::Panes>().open("map", 0, 0, 640, 430);
  t.world().insert_resource(orv::windows::PointerOverUi{true});  // the map covers the canvas
  t.world().init_resource<orv::player::Press>();
  t.frame();
  const auto metrics = orv::ui::primary_window_metrics(t.world());
  ASSERT_TRUE(metrics);
  const orv::ui::CanvasPlacement fit = orv::ui::ui_canvas_fit(*metrics, orv::ui::placement_env());
  const float right = fit.x + 640.0f * fit.scale;
  ASSERT_LT(right + 20.0f, 800.0f) << "room beside the map";
  struct Case {
    const char* what;
    glm::vec2 down;
    bool stick;
  };
  const Case cases[] = {
      {"beside the map", {right + 15.0f, 150.0f}, true},
      {"on the map", {fit.x + 320.0f * fit.scale, 150.0f}, false},
  };
  std::uint64_t id = 10;
  for (const Case& c : cases) {
    ++id;
    t.touch(engine::TouchPhase::Started, id, c.down);
    t.frame();
    EXPECT_EQ(t.fingers().beside_map, c.stick) << c.what;
    t.touch(engine::TouchPhase::Moved, id, c.down + glm::vec2(0.0f, 30.0f));
    t.frame();
    EXPECT_EQ(t.fingers().stick, c.stick) << c.what;
    // The hero's walk takes the held button though the cursor lies over the map.
    EXPECT_EQ(t.world().resource<orv::player::Press>().elsewhere, c.stick) << c.what;
    t.touch(engine::TouchPhase::Ended, id, c.down + glm::vec2(0.0f, 30.0f));
    t.frame();
    EXPECT_FALSE(t.fingers().stick);
    EXPECT_FALSE(t.world().resource<orv::player::Press>().elsewhere);
  }
}

}  // namespace
