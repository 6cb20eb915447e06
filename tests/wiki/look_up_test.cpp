// The look-up mode: arming and ending it, and what a click while armed does with the hot spot
// or the bare ground under the pointer.
#include "wiki/look_up.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/window/window.hpp"
#include "actors/actor.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"
#include "player/records.hpp"
#include "shell/test_env.hpp"
#include "ui/ui_plugin.hpp"
#include "web/lookup.hpp"
#include "web/under.hpp"
#include "ui/window_env.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/core/visibility.hpp"
#include "items/item_models.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "windows_core/records.hpp"
#include "wiki/hide_hero.hpp"
#include "wiki/look_up_hint.hpp"
#include "wiki/world_pick.hpp"
#include "combat_core/hovered.hpp"
#include "drops/drops.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using namespace orv;

// The tests drive the systems by hand: key() and click() set the input resources, run one system
// and flush, and armed() and last_notice() read what came of it. No schedule runs, so the mode
// changes just when a test calls a system.
struct LookUp : ::testing::Test {
  engine::World w;
  orv::test::ScopedEnv env;
  engine::Entity window;

  void SetUp() override {
    env.set("ORV_OFFSCREEN", "1");
    env.set("ORV_WIKI", "https://wiki.example");
    w.insert_resource(engine::ButtonInput<engine::KeyCode>{});
    w.insert_resource(engine::ButtonInput<engine::MouseButton>{});
    w.insert_resource(engine::Time{});
    w.insert_resource(web::Under{});
    w.insert_resource(player::Press{});
    engine::Window win;
    // At 640 by 480 a cursor position and a spot's rectangle can be compared number for number, as
    // the clicks below do; the test of the hint uses a taller window for the case where they
    // differ.
    win.resolution.physical_width = 640;
    win.resolution.physical_height = 480;
    window = w.spawn(std::move(win), engine::PrimaryWindow{});
  }
  // No Lookup resource counts as not armed, since none is inserted by SetUp().
  bool armed() { return w.get_resource<web::Lookup>() && w.resource<web::Lookup>().on; }
  void key(engine::KeyCode k, void (*system)(engine::World&) = wiki::toggle_look_up) {
    auto& keys = w.resource_mut<engine::ButtonInput<engine::KeyCode>>();
    // Starting from an empty state makes k the one key just pressed; a key from an earlier call
    // could otherwise still be seen.
    keys = {};
    keys.press(k);
    w.run_system(system);
    w.flush();
  }
  void click(float x, float y, float at) {
    w.get_mut<engine::Window>(window)->cursor_position = glm::vec2(x, y);
    w.resource_mut<engine::Time>().elapsed_secs = at;
    auto& mouse = w.resource_mut<engine::ButtonInput<engine::MouseButton>>();
    mouse = {};
    mouse.press(engine::MouseButton::Left);
    w.run_system(wiki::look_up_click);
    w.flush();
  }
  std::string last_notice() {
    const auto* log = w.get_resource<chat::ChatLog>();
    // An absent log and an empty one both give an empty string, so a test can compare with it to
    // show that no notice was written.
    return log && !log->notice_ring.empty() ? log->notice_ring.back().text : "";
  }
};

TEST_F(LookUp, NArmsItWithTheEyeAndEscapeOrARightClickEndIt) {
  key(engine::KeyCode::KeyN);
  EXPECT_TRUE(armed());
  EXPECT_EQ(w.resource<ui::CursorOverride>().file, std::optional<std::string_view>("CursorEye.ozt"));
  EXPECT_NE(last_notice().find("Double-click bare ground to cancel."), std::string::npos);
  key(engine::KeyCode::Escape, wiki::cancel_look_up_on_escape);
  EXPECT_FALSE(armed());
  EXPECT_FALSE(w.resource<engine::ButtonInput<engine::KeyCode>>().just_pressed(engine::KeyCode::Escape))
      << "swallowed: the game menu does not see it";
  // The cursor is checked after one more run of toggle_look_up(), so the cancel itself is not
  // required to put it back.
  w.run_system(wiki::toggle_look_up);
  EXPECT_FALSE(w.resource<ui::CursorOverride>().file);

  w.insert_resource(canvas::Typing{true});
  key(engine::KeyCode::KeyN);
  EXPECT_FALSE(armed()) << "N typed into the chat line";
  w.insert_resource(canvas::Typing{});
  menu::MenuOptions menu;
  menu.menu_open = true;
  w.insert_resource(menu);
  key(engine::KeyCode::KeyN);
  EXPECT_FALSE(armed()) << "N over the open game menu";
  w.insert_resource(menu::MenuOptions{});
  key(engine::KeyCode::KeyN);
  w.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Right);
  w.run_system(wiki::toggle_look_up);
  EXPECT_FALSE(armed());
}

TEST_F(LookUp, AClickOpensTheHotSpotsPageAndIsSwallowed) {
  w.resource_mut<web::Under>().put("command", web::Spot{"Commands", web::GuidePage{"guide-commands-and-keys.html"}, {100, 100, 150, 120}});
  w.insert_resource(web::Lookup{true});
  // The click at 120, 110 lies inside the spot, 100 to 150 across and 100 to 120 down. It must do
  // three things at once: end the mode, open the page and take the press from the systems that
  // come after.
  click(120, 110, 1.0f);
  EXPECT_FALSE(armed());
  EXPECT_EQ(last_notice(), "Wiki: https://wiki.example/guide-commands-and-keys.html");
  EXPECT_FALSE(w.resource<engine::ButtonInput<engine::MouseButton>>().just_pressed(engine::MouseButton::Left));
  EXPECT_TRUE(w.resource<player::Press>().taken) << "the hero does not walk there";
}

TEST_F(LookUp, TheHintFramesTheLastChangedSpotAndABarSpotWhereTheBarIsDrawn) {
  // A tall window: the bottom bar slides to the window's foot, away from the canvas's row 429.
  w.get_mut<engine::Window>(window)->resolution.physical_height = 960;
  w.get_mut<engine::Window>(window)->cursor_position = glm::vec2(20, 920);
  w.insert_resource(web::Lookup{true});
  w.run_system(wiki::spawn_look_up_hint);
  w.flush();
  // Returns the rectangle of the first hint box after one run of the system; without a box it
  // gives a default Virt, which then fails the comparison.
  const auto frame = [&] {
    w.run_system(wiki::show_look_up_hint);
    w.flush();
    for (auto [e, rect] : w.query<const canvas::Virt>(engine::With<wiki::HintBox>{})) return rect;
    return canvas::Virt{};
  };
  auto& under = w.resource_mut<web::Under>();
  under.put("zone", web::Spot{"Potion slot Q", web::GuidePage{"guide-getting-started.html#potions-and-safety"}, {6, 441, 34, 469}});
  under.put("item", web::Spot{"Apple", web::ItemPage{14, 0}, {100, 100, 120, 120}});
  EXPECT_EQ(frame(), (canvas::Virt{100, 100, 120, 120})) << "the spot put last";

  // With the item gone, the zone spot put before it is the last one again, and it lies in the
  // bottom bar.
  w.resource_mut<web::Under>().put("item", std::nullopt);
  const auto metrics = ui::primary_window_metrics(w);
  ASSERT_TRUE(metrics);
  const ui::CanvasPlacement bar = ui::ui_canvas_fit_sliding(*metrics, ui::placement_env());
  const ui::CanvasPlacement plain = ui::ui_canvas_fit(*metrics, ui::placement_env());
  // If both placements had the same y, the shifted and the plain rows could be equal and the
  // checks below would prove nothing.
  ASSERT_NE(bar.y, plain.y);
  // Takes a canvas row to window pixels by the bar's placement and back to canvas rows by the
  // plain one. With both scales 1 and the bar 240 pixels lower, row 441 becomes 681.
  const auto y = [&](float v) { return (v * bar.scale + bar.y - plain.y) / plain.scale; };
  const canvas::Virt got = frame();
  EXPECT_FLOAT_EQ(got.y0, y(441));
  EXPECT_FLOAT_EQ(got.y1, y(469));
}

TEST_F(LookUp, ADoubleClickOnBareGroundEndsIt) {
  w.insert_resource(web::Lookup{true});
  click(300, 300, 1.0f);
  EXPECT_TRUE(armed());
  EXPECT_EQ(last_notice(), "Nothing to look up there.");
  click(310, 300, 1.5f);  // 0.5 s later: a second notice
  EXPECT_TRUE(armed());
  // Measured from the click at 1.5, which took the place of the first one: from the click at 1.0
  // the gap would be 0.8 s, longer than the 0.5 s that was just too long.
  click(310, 305, 1.8f);  // 0.3 s and 5 px
  EXPECT_FALSE(armed());
}

// A flat map seen from straight above tile (10, 10), the window's centre on it.
void overhead_view(engine::World& w) {
  world::TerrainMap map;
  map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
  w.insert_resource(std::move(map));
  engine::PerspectiveProjection lens;
  lens.aspect_ratio = 640.0f / 480.0f;
  lens.far = 5000.0f;
  // No camera system runs here, so the computed values are filled in by hand, with the aspect
  // ratio, target and viewport all matching the 640 by 480 window.
  engine::ComputedCamera computed;
  computed.valid = true;
  computed.target_size = {640, 480};
  computed.viewport_size = {640, 480};
  computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
  // A tile is 100 units wide, so the middle of tile 10 is 10 * 100 + 50 = 1050 on both axes. The
  // pointer at 320, 240 therefore falls on that point of the ground.
  w.spawn(engine::Camera{}, engine::Camera3d{}, computed,
          engine::GlobalTransform{engine::Transform::from_xyz(1050.0f, 1050.0f, 800.0f).matrix()});
}

TEST_F(LookUp, AClickOnAPlayerAsksForTheirCardNotAPage) {
  overhead_view(w);
  actors::Actor hero;
  hero.kind = actors::ActorKind::Player;
  hero.name = "Aldric";
  hero.index = 42;
  hero.tile = {10, 10};
  w.spawn(std::move(hero), engine::Transform::from_xyz(1050.0f, 1050.0f, 0.0f));
  w.add_message<wiki::OpenPlayerCard>();
  w.insert_resource(web::Lookup{true});

  click(320, 240, 1.0f);
  std::vector<std::uint16_t> asked;
  for (const wiki::OpenPlayerCard& m : w.read<wiki::OpenPlayerCard>()) asked.push_back(m.index);
  EXPECT_EQ(asked, std::vector<std::uint16_t>{42});
  EXPECT_FALSE(armed());
  EXPECT_EQ(last_notice(), "") << "no wiki page was opened";
  EXPECT_FALSE(w.resource<engine::ButtonInput<engine::MouseButton>>().just_pressed(engine::MouseButton::Left));
}

// While armed over the world, the hover highlights follow what a click would pick: an actor only
// when it has a page, a ground item always; over a window, or disarmed, the ordinary hover
// systems keep them.
TEST_F(LookUp, TheHoverFollowsWhatAClickWouldPick) {
  overhead_view(w);
  w.get_mut<engine::Window>(window)->cursor_position = glm::vec2(320, 240);
  // The parameter c is the class number and tx the column; the row is fixed at 10. Column 30
  // stands at x 3050, 2000 units away from the pointer's tile.
  const auto monster = [&](std::uint16_t c, int tx) {
    actors::Actor a;
    a.kind = actors::ActorKind::Monster;
    a.plain_monster = true;
    a.class_number = c;
    a.tile = {tx, 10};
    return w.spawn(std::move(a), engine::Transform::from_xyz(tx * 100.0f + 50.0f, 1050.0f, 0.0f));
  };
  const engine::Entity elsewhere = monster(26, 30);
  // Puts an actor and a drop of column 30 into the hover resources before each run. If they come
  // back, the system left them alone; if they are empty or name something else, it wrote them.
  const auto hover = [&](bool armed, bool over_ui) {
    w.insert_resource(web::Lookup{armed});
    w.insert_resource(windows::PointerOverUi{over_ui});
    w.insert_resource(combat::Hovered{elsewhere});
    w.insert_resource(drops::HoveredDrop{drops::HoveredDrop::Item{1, 30, 10}});
    w.run_system(wiki::feed_look_up_hover);
    return std::pair{w.resource<combat::Hovered>().entity, w.resource<drops::HoveredDrop>().item};
  };
  const engine::Entity goblin = monster(26, 10);
  EXPECT_EQ(hover(true, false), std::pair(std::optional(goblin), std::optional<drops::HoveredDrop::Item>()));
  EXPECT_EQ(hover(false, false).first, elsewhere) << "disarmed: the ordinary hover's";
  EXPECT_EQ(hover(true, true).first, elsewhere) << "over a window: the ordinary hover's";
  w.despawn(goblin);
  const engine::Entity gated = monster(426, 10);  // its content tier is off: no page
  // The gated monster stands under the pointer, yet both results are empty: the old values are
  // cleared and not kept when nothing can be picked.
  EXPECT_EQ(hover(true, false), std::pair(std::optional<engine::Entity>(), std::optional<drops::HoveredDrop::Item>()));
  w.despawn(gated);
  drops::Drop heap;  // a heap of Pelk on the tile next to the pointer's
  heap.index = 7;
  heap.tile_x = 11;
  heap.tile_y = 10;
  w.spawn(std::move(heap));
  // The pointer is on tile 10 and the heap on tile 11, so a ground item is picked from near by and
  // not on its exact tile alone.
  EXPECT_EQ(hover(true, false),
            std::pair(std::optional<engine::Entity>(), std::optional(drops::HoveredDrop::Item{7, 11, 10})));
  // The heap is still there, so it is the lack of a cursor that empties both.
  w.get_mut<engine::Window>(window)->cursor_position.reset();
  EXPECT_EQ(hover(true, false), std::pair(std::optional<engine::Entity>(), std::optional<drops::HoveredDrop::Item>()))
      << "no cursor: nothing";
}

TEST_F(LookUp, ItsButtonsToggleItAndTheWikiButtonEndsIt) {
  const engine::Entity look = w.spawn(web::LookUpButton{}, engine::Interaction::Pressed);
  const engine::Entity wiki_button = w.spawn(web::WikiButton{}, engine::Interaction::None);
  // Two runs stand for a press and its release: the second one sees the button hovered, so the
  // next press counts as a new one.
  const auto frame_with = [&](engine::Entity button) {
    w.insert(button, engine::Interaction::Pressed);
    w.run_system(wiki::toggle_look_up);
    w.insert(button, engine::Interaction::Hovered);
    w.run_system(wiki::toggle_look_up);
  };
  // The button was spawned pressed, so this first run already sees a press and arms the mode.
  w.run_system(wiki::toggle_look_up);
  EXPECT_TRUE(armed());
  EXPECT_NE(last_notice().find("Double-click bare ground to cancel."), std::string::npos) << "the arm hint, as N gives it";
  w.insert(look, engine::Interaction::Hovered);
  w.run_system(wiki::toggle_look_up);
  EXPECT_TRUE(armed()) << "a button held or hovered is no new press";
  frame_with(look);
  EXPECT_FALSE(armed()) << "a second press ends it";
  EXPECT_FALSE(w.resource<ui::CursorOverride>().file);
  frame_with(look);
  ASSERT_TRUE(armed());
  frame_with(wiki_button);
  EXPECT_FALSE(armed()) << "the front page ends it";
  EXPECT_EQ(last_notice(), "Wiki: https://wiki.example/");

  // While armed, a click on the look-up's own button is the look-up's like any other: with the
  // button's hot spot under the pointer it opens that page, and the button sees no press.
  w.insert_resource(web::Lookup{true});
  w.insert(look, engine::Interaction::Hovered);
  w.insert_resource(windows::PointerOverUi{true});
  w.resource_mut<web::Under>().put(
      "command", web::Spot{"Look up", web::GuidePage{"guide-command-window.html#wiki-and-look-up"}, {290, 290, 310, 310}});
  click(300, 300, 5.0f);
  EXPECT_FALSE(w.resource<engine::ButtonInput<engine::MouseButton>>().just_pressed(engine::MouseButton::Left));
  EXPECT_FALSE(armed());
  EXPECT_EQ(last_notice(), "Wiki: https://wiki.example/guide-command-window.html#wiki-and-look-up");
}

// Leaving the world ends the look-up: on return it is off, the cursor is the normal one and the
// hint is gone; a cursor some other feature set stays.
TEST_F(LookUp, LeavingTheWorldEndsItWithItsEyeAndItsHint) {
  wiki::spawn_look_up_hint(w);
  key(engine::KeyCode::KeyN);
  ASSERT_TRUE(armed());
  ASSERT_EQ(w.resource<ui::CursorOverride>().file, std::optional<std::string_view>("CursorEye.ozt"));
  w.run_system(wiki::end_look_up);
  w.flush();
  EXPECT_FALSE(armed());
  EXPECT_FALSE(w.resource<ui::CursorOverride>().file);
  std::size_t hints = 0;
  // Boxes and texts are both counted as entities, so a hint that was merely hidden would fail
  // here.
  for (auto [e] : w.query<>(engine::With<wiki::HintBox>{})) ++hints;
  for (auto [e] : w.query<>(engine::With<wiki::HintText>{})) ++hints;
  EXPECT_EQ(hints, 0u);

  // The mode is already off and the cursor belongs to something else, so end_look_up() must take
  // away its own eye and no other file.
  w.resource_mut<ui::CursorOverride>().file = "CursorPush.ozt";
  w.run_system(wiki::end_look_up);
  EXPECT_EQ(w.resource<ui::CursorOverride>().file, std::optional<std::string_view>("CursorPush.ozt"));
}

// An item kind without a model file (so without a page) and one with a model.
std::pair<std::uint16_t, std::uint16_t> kinds_of_group_14() {
  std::optional<std::uint16_t> without, with;
  // The scan stops as soon as one of both sorts is found, and value_or() keeps the first index of
  // each sort when more follow.
  for (std::uint16_t i = 0; i < 512 && !(without && with); ++i) {
    if (!items::item_model_file(14, i)) without = without.value_or(i);
    else with = with.value_or(i);
  }
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value; after a
  // failure the index falls back to 0.
  EXPECT_TRUE(without && with);
  return {without.value_or(0), with.value_or(0)};
}

TEST_F(LookUp, AnItemWithoutAPageIsNotOpenedButTheGoldShopNamesItsGuide) {
  const auto [missing, shown] = kinds_of_group_14();
  // A hot spot of an item kind the wiki does not show: the notice says there is no page.
  w.resource_mut<web::Under>().put("item", web::Spot{"Odd thing", web::ItemPage{14, missing}, {100, 100, 120, 120}});
  w.insert_resource(web::Lookup{true});
  click(110, 110, 1.0f);
  EXPECT_FALSE(armed());
  EXPECT_EQ(last_notice(), "Odd thing has no wiki page.");
  w.resource_mut<web::Under>().put("item", web::Spot{"Shown thing", web::ItemPage{14, shown}, {100, 100, 120, 120}});
  w.insert_resource(web::Lookup{true});
  click(110, 110, 2.0f);
  // The page depends on which index the scan found, so the start of the notice is all that is
  // compared.
  EXPECT_EQ(last_notice().rfind("Wiki: https://wiki.example/", 0), 0u) << last_notice();
  w.resource_mut<web::Under>().put("item", std::nullopt);

  // Item pictures of other windows: an unshown kind has no page, except in the gold shop.
  items::Item odd;
  odd.group = 14;
  odd.index = missing;
  windows::Pictures pictures;
  // The same item lies in two windows side by side, 200 to 230 and 300 to 330 across, so the two
  // clicks below differ in the window they hit and not in the item.
  pictures.entries.push_back({odd, "market", 200, 200, 230, 230});
  pictures.entries.push_back({odd, "cashshop", 300, 200, 330, 230});
  w.insert_resource(std::move(pictures));
  w.insert_resource(web::Lookup{true});
  click(230, 230, 3.0f);  // the edge counts
  EXPECT_FALSE(armed());
  EXPECT_NE(last_notice().find("has no wiki page"), std::string::npos) << last_notice();
  w.insert_resource(web::Lookup{true});
  click(310, 210, 4.0f);
  EXPECT_EQ(last_notice(), "Wiki: https://wiki.example/guide-tarn-gold-shop.html");
}

TEST(HideHero, OneHidesTheHeroAndTheInterfaceRootsHudOnlyTheInterface) {
  EXPECT_EQ(wiki::parse_hide_hero("1"), wiki::HideHero::HeroAndHud);
  EXPECT_EQ(wiki::parse_hide_hero("hud"), wiki::HideHero::Hud);
  EXPECT_EQ(wiki::parse_hide_hero("2"), std::nullopt);
  EXPECT_EQ(wiki::parse_hide_hero(std::nullopt), std::nullopt);
  const struct {
    const char* value;
    bool hero_hidden, root_hidden;
  } cases[] = {{"1", true, true}, {"hud", false, true}, {"2", false, false}};
  for (const auto& c : cases) {
    orv::test::ScopedEnv env;
    env.set("ORV_HIDE_HERO", c.value);
    // A new world in each turn, since entities hidden in one case would otherwise still be there
    // in the next.
    engine::World w;
    const engine::Entity hero = w.spawn(player::Player{});
    const engine::Entity root = w.spawn(engine::Node{});
    const engine::Entity child = w.spawn(engine::Node{}, engine::ChildOf{root});
    // The value 2 parses to nothing, and then neither the hero nor the root may be hidden.
    if (wiki::hide_hero_wanted(w)) w.run_system(wiki::hide_hero_and_hud);
    const auto hidden = [&](engine::Entity e) {
      // An entity without a Visibility counts as shown.
      const auto* v = w.get<engine::Visibility>(e);
      return v && *v == engine::Visibility::Hidden;
    };
    EXPECT_EQ(hidden(hero), c.hero_hidden) << c.value;
    EXPECT_EQ(hidden(root), c.root_hidden) << c.value;
    EXPECT_FALSE(hidden(child)) << "it follows its root";
  }
}

}  // namespace
