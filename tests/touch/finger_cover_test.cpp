// What a finger going down lands on: the interface that covers the game view (the docked windows'
// column, the open panes, the menu's side panels), the bottom bar's band, and the open windows'
// buttons under the finger.
#include "engine/core/world.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "menu/panel_hits.hpp"
#include "shell/test_env.hpp"
#include "touch/finger_cover.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

namespace tp = orv::touch_play;

TEST(FingerCover, TheInterfaceAndTheBarBandAreNotTheGameView) {
  tp::Cover c;
  c.fit = {2.0f, 100.0f, 0.0f};    // canvas (u, v) at (100 + 2u, 2v)
  c.phone = {2.0f, 100.0f, 0.0f};
  c.docked_edge = 450.0f;
  c.panes = {{100.0f, 100.0f, 200.0f, 200.0f}, {250.0f, 400.0f, 350.0f, 470.0f}};
  c.panels = orv::menu::kBarMenuOpen;  // canvas 528..640 x 304..430
  const auto window = [](float u, float v) { return glm::vec2(100.0f + 2.0f * u, 2.0f * v); };
  // interface: a finger going down there is the interface's; covered: a button or the view there
  // gives way to the interface.
  struct Case {
    const char* what;
    glm::vec2 canvas;
    bool interface, covered, view;
  };
  const Case cases[] = {
      {"open ground", {50, 50}, false, false, true},
      {"right of the docked windows' edge", {460, 50}, true, true, false},
      {"the docked column stops at the bar", {460, 440}, false, false, false},
      {"on an open pane", {150, 150}, true, true, false},
      {"on a pane's edge", {200, 200}, true, true, false},
      {"on a pane above the bar's row", {300, 428.9f}, true, true, false},
      {"on a pane below the bar's row", {300, 429}, true, false, false},
      {"over the bar's menu", {600, 350}, true, true, false},
      {"the bar's band", {50, 429}, false, false, false},
      {"just above the band", {50, 428.9f}, false, false, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(tp::finger_on_interface(c, window(k.canvas.x, k.canvas.y)), k.interface) << k.what;
    EXPECT_EQ(tp::point_covered(c, window(k.canvas.x, k.canvas.y)), k.covered) << k.what;
    EXPECT_EQ(tp::finger_beside_map(c, window(k.canvas.x, k.canvas.y)), k.view) << k.what;
  }
  EXPECT_TRUE(tp::finger_over_panels(c.panels, c.fit, window(600, 350)));
  EXPECT_FALSE(tp::finger_over_panels(0, c.fit, window(600, 350))) << "no panel open";

  // Fault mended: on a phone the bar's menu reaches up to canvas row 264, and a finger on its top
  // rows reached the world and the touch buttons under them.
  tp::Cover menu_only = c;
  menu_only.docked_edge.reset();
  orv::test::ScopedEnv env;
  for (const bool phone : {false, true}) {
    if (phone) env.set("ORV_PHONE", "1");
    else env.unset("ORV_PHONE");
    EXPECT_EQ(tp::finger_on_interface(menu_only, window(600, 280)), phone) << "phone " << phone;
    EXPECT_EQ(tp::point_covered(menu_only, window(600, 280)), phone) << "phone " << phone;
    EXPECT_EQ(tp::finger_beside_map(menu_only, window(600, 280)), !phone) << "phone " << phone;
  }
}

// The bar's handle, 96 x 36 centred 10 px above the bar's top row, gives way to the interface at
// its centre or at one of its corners: here at canvas (320, 419) with corners x 272 / 368 and
// y 401 / 437.
TEST(FingerCover, TheBarHandleIsCoveredAtItsCentreOrACorner) {
  struct Case {
    const char* what;
    std::optional<float> docked_edge;
    std::vector<orv::canvas::Virt> panes;
    std::uint32_t panels;
    bool covered;
  };
  const Case cases[] = {
      {"nothing open", std::nullopt, {}, 0, false},
      {"docked column over its right corners only", 360.0f, {}, 0, true},
      {"docked column right of it", 370.0f, {}, 0, false},
      {"pane over its top left corner only", std::nullopt, {{260, 395, 275, 405}}, 0, true},
      {"pane inside it off its centre and corners", std::nullopt, {{300, 405, 310, 410}}, 0, false},
      {"pane on its lower corners, below the bar's row", std::nullopt, {{260, 430, 380, 440}}, 0, false},
      {"the game menu's panel", std::nullopt, {}, orv::menu::kSystemMenuOpen, true},
  };
  for (const Case& k : cases) {
    tp::Cover c;
    c.docked_edge = k.docked_edge;
    c.panes = k.panes;
    c.panels = k.panels;
    EXPECT_EQ(tp::bar_handle_covered(c, 640.0f), k.covered) << k.what;
  }
  EXPECT_EQ(tp::bar_handle_centre({2.0f, 100.0f, -50.0f}, 800.0f), glm::vec2(400.0f, 798.0f));
}

engine::ComputedNode box(glm::vec2 min, glm::vec2 size) {
  engine::ComputedNode n;
  n.size = size;
  n.transform[2] = glm::vec3(min + 0.5f * size, 1.0f);
  return n;
}

TEST(FingerCover, TheTopMostDecidingNodeTellsWhetherAFingerIsOnAButton) {
  struct Case {
    const char* what;
    bool background_on_top, veil, hidden_button;
    glm::vec2 at;
    bool on_button;
  };
  const Case cases[] = {
      {"a button on its window", false, false, false, {120, 120}, true},
      {"the window's plain background beside it", false, false, false, {20, 20}, false},
      {"a blocking background over a button", true, false, false, {120, 120}, false},
      {"a veil over everything is looked through", false, true, false, {120, 120}, true},
      {"a hidden button is passed over", false, false, true, {120, 120}, false},
      {"nothing under the finger", false, false, false, {500, 500}, false},
  };
  for (const Case& c : cases) {
    engine::World world;
    engine::UiStack stack;
    const engine::Entity background = world.spawn(engine::FocusPolicy::Block, box({0, 0}, {300, 300}));
    const engine::Entity button = world.spawn(engine::Button{}, box({100, 100}, {50, 50}));
    if (c.hidden_button) world.insert(button, engine::InheritedVisibility{false});
    stack.nodes = c.background_on_top ? std::vector{button, background} : std::vector{background, button};
    if (c.veil) stack.nodes.push_back(world.spawn(engine::Pickable::ignore(), box({0, 0}, {640, 480})));
    world.insert_resource(stack);
    EXPECT_EQ(tp::over_open_window(world, c.at), c.on_button) << c.what;
  }
}

}  // namespace

namespace {

// Pick keeps its place until the docked column reaches it, then stands 10 s left of the column, or
// above the first phone key when there it would meet the second potion button.
TEST(PickPlace, PickGivesWayToTheDockedColumn) {
  orv::touch::ButtonFrame frame;
  frame.width = 800.0f;
  frame.height = 400.0f;
  const float s = orv::touch::layout_scale(frame.height);
  const orv::touch::ButtonSpots spots = orv::touch::button_spots(frame);
  const glm::vec2 home = spots[6].centre;
  const float r = spots[6].radius;
  ASSERT_EQ(spots[6].button.kind, orv::touch::ButtonKind::Pick);
  struct Case {
    const char* what;
    std::optional<float> edge;  // window pixels (the canvas fit is the identity)
    glm::vec2 want;
  };
  const float beside = home.x + r - 20.0f;  // reaches Pick, room left of it
  const Case cases[] = {
      {"no docked column", std::nullopt, home},
      {"the column clear of Pick", home.x + r + 4.0f, home},
      {"the column on Pick's rim", beside, {beside - r - 10.0f * s, home.y}},
      {"no room beside the potions", spots[10].centre.x + 2.0f * r, {430.0f, 12.0f - 8.0f * s - r}},
  };
  for (const Case& c : cases) {
    tp::Cover cover;
    cover.docked_edge = c.edge;
    cover.first_key = {400.0f, 12.0f, 460.0f, 60.0f};
    orv::touch::ButtonSpots moved = spots;
    tp::place_pick(moved, cover, s);
    EXPECT_NEAR(moved[6].centre.x, c.want.x, 0.01f) << c.what;
    EXPECT_NEAR(moved[6].centre.y, c.want.y, 0.01f) << c.what;
    for (std::size_t i = 0; i < spots.size(); ++i)
      if (i != 6) EXPECT_EQ(moved[i].centre, spots[i].centre) << c.what;
  }
}

}  // namespace
