// The strip: its place from the Dock and the party list, where a drop anchors it, clicks on its
// tabs, dragging it, the automatic spot of a panel beside it, and a moved pane snapping to edges.
#include "sidebar_rig.hpp"

#include "menu/game_options.hpp"
#include "pad_layout/pad_layout.hpp"
#include "sidebar/strip.hpp"
#include "ui/scroll_drag.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::sidebar;
using orv::ui::CanvasRect;

StripScene plain_scene(std::size_t party = 0) {
  StripScene s;
  s.party_members = party;
  return s;
}

TEST(SidebarStrip, HomeSitsAtTheRightEdgeBelowTheParty) {
  const StripLayout alone = strip_layout(plain_scene(), std::nullopt);
  EXPECT_EQ(alone.strip, (CanvasRect{616, 34, 640, 100}));
  EXPECT_FALSE(alone.party_box);
  const StripLayout party = strip_layout(plain_scene(3), std::nullopt);
  EXPECT_EQ(party.strip.y0, 92.0f);
  EXPECT_EQ(party.party_box, (CanvasRect{561, 14, 640, 86}));
}

TEST(SidebarStrip, DockedWindowsAndPanesPushItLeft) {
  StripScene s = plain_scene(1);
  s.docked_edge = 450.0f;
  s.other_panes.push_back({300, 20, 450, 200});  // beside the docked windows, over the strip's band
  const StripLayout l = strip_layout(s, std::nullopt);
  EXPECT_EQ(l.strip.x1, 300.0f);
  EXPECT_EQ(l.party_box->x1, 300.0f);
  // A strip dropped to the left edge stays there, whatever is docked at the right.
  const StripLayout left = strip_layout(s, Dock{false, true, {5, 10}, true});
  EXPECT_EQ(left.strip, (CanvasRect{5, 395, 71, 419}));
}

TEST(SidebarStrip, ADropAnchorsItToTheNearestEdges) {
  struct Case {
    float x, y;
    std::optional<Dock> dock;
  } cases[] = {
      {100, 5, Dock{false, false, {100, 0}, true}},       // near the top, away from the sides: a row
      {640 - 24 - 8, 40, std::nullopt},                   // a column near the right edge at the home height
      {640 - 24 - 8, 200, Dock{true, true, {0, 163}, false}},
      {3, 300, Dock{false, true, {0, 63}, false}},
      {400, 429 - 24 - 2, Dock{true, true, {174, 0}, true}},  // a row at the bottom, right half
      {200, 200, Dock{false, true, {200, 163}, false}},  // the middle: a column, by the nearer halves
  };
  for (const Case& c : cases) EXPECT_EQ(dock_from_drop(c.x, c.y, 0, 640), c.dock) << c.x << "," << c.y;
}

TEST(SidebarStrip, AnAutomaticPanelSitsBesideTheStripClearOfTheParty) {
  const StripLayout home = strip_layout(plain_scene(), std::nullopt);
  EXPECT_EQ(auto_panel_spot(home, 330, false, {}), (CanvasXY{424, 34}));
  const StripLayout row = strip_layout(plain_scene(), Dock{false, true, {10, 0}, true});
  EXPECT_EQ(auto_panel_spot(row, 212, false, {}), (CanvasXY{10, 429 - 24 - 212 - 2}));
  // A row at the top right: below it, pushed left of the party box it would cover.
  const StripLayout top = strip_layout(plain_scene(2), Dock{true, false, {0, 0}, true});
  EXPECT_EQ(auto_panel_spot(top, 212, false, {}), (CanvasXY{561 - 190 - 2, 26}));
  EXPECT_EQ(auto_panel_spot(home, 212, true, {2.0f, 0.0f, 0.0f}), (CanvasXY{35, 27}));
}

TEST(SidebarStrip, AClickOnATabTogglesItsPanel) {
  sidebar_rig::Rig rig;
  rig.pointer(620, 34 + 4 + 29 + 5);  // tab 1 of the home strip
  rig.mouse(true);
  rig.pointer(621, 34 + 4 + 29 + 6);  // moved less than 3 units, released elsewhere is fine
  rig.mouse(false);
  EXPECT_EQ(rig.open(), PanelKind::Target);
  EXPECT_TRUE(rig.pane_open(PanelKind::Target));
  const auto r = rig.w().resource<orv::ui::Panes>().rect_of("sidebar target");
  EXPECT_EQ(r->x0, 616 - 192.0f);
  EXPECT_EQ(r->y0, 34.0f);
  // A press while a question is pending does nothing.
  rig.w().resource_mut<orv::ui::Asks>().tell("hello");
  rig.pointer(620, 34 + 8);
  rig.mouse(true);
  rig.mouse(false);
  EXPECT_EQ(rig.open(), PanelKind::Target);
  // Nor does a press where a sidebar panel lies over the strip.
  rig.w().resource_mut<orv::ui::Asks>().queue.clear();
  rig.layout().target_at = CanvasXY{500, 20};
  rig.w().resource_mut<orv::ui::Panes>().open("sidebar target", 500, 20, 190, 212);
  rig.frame();
  rig.pointer(620, 34 + 8);
  rig.mouse(true);
  rig.mouse(false);
  EXPECT_EQ(rig.open(), PanelKind::Target);
  EXPECT_EQ(rig.w().resource<Grab>().phase, Grab::Phase::Idle);
}

TEST(SidebarStrip, AMenuPanelOverTheStripTakesThePress) {
  struct Case {
    const char* what;
    bool system_menu, bar_menu;
    std::optional<Dock> dock;  // none: home, at the top right
    bool armed;
  };
  const Dock bottom_right{true, true, {0, 0}, false};  // the column at 616, 363..429: under the bar's menu
  for (const Case& c : {Case{"the system menu covers the screen", true, false, std::nullopt, false},
                        Case{"the bar's menu over the strip", false, true, bottom_right, false},
                        Case{"the bar's menu elsewhere", false, true, std::nullopt, true},
                        Case{"no panel", false, false, bottom_right, true}}) {
    sidebar_rig::Rig rig;
    rig.layout().dock = c.dock;
    rig.w().resource_mut<orv::menu::MenuOptions>().menu_open = c.system_menu;
    rig.w().resource_mut<orv::menu::MenuOptions>().bar_menu_open = c.bar_menu;
    rig.frame();
    const float top = c.dock ? 363.0f : 34.0f;
    rig.pointer(628, top + 8);
    rig.mouse(true);
    EXPECT_EQ(rig.w().resource<Grab>().phase, c.armed ? Grab::Phase::Pressed : Grab::Phase::Idle) << c.what;
    rig.mouse(false);
    EXPECT_EQ(rig.open(), c.armed ? std::optional(PanelKind::Xp) : std::nullopt) << c.what;
  }
}

// Fault mended: with ORV_PHONE the bar's menu reaches up to canvas row 264, and a press on its top
// rows where the strip lies under them started a grab. The strip takes presses under ORV_PHONE on a
// large screen in the world when the player has chosen the desktop layout.
TEST(SidebarStrip, ThePhonesTallerBarMenuOverTheStripTakesThePress) {
  const bool was_in_world = orv::canvas::in_world();
  orv::canvas::set_in_world(true);
  for (const bool phone : {false, true}) {
    sidebar_rig::Rig rig;
    if (phone) ::setenv("ORV_PHONE", "1", 1);
    for (auto [e, win] : rig.w().query<engine::Window>()) {
      win.resolution.physical_width = 1280;
      win.resolution.physical_height = 960;
    }
    orv::menu::GameOptions options;
    options.pad_layout = orv::pad_layout::kDesktop;
    rig.w().insert_resource(options);
    rig.w().run_system(orv::pad_layout::pad_layout_update);
    rig.layout().dock = Dock{true, true, {0, 80}, false};  // the column at 616, 283..349
    rig.w().resource_mut<orv::menu::MenuOptions>().bar_menu_open = true;
    rig.frame();
    rig.pointer(2 * 628, 2 * 291);  // canvas (628, 291): above the computer form's 304
    rig.mouse(true);
    EXPECT_EQ(rig.w().resource<Grab>().phase, phone ? Grab::Phase::Idle : Grab::Phase::Pressed) << "phone " << phone;
    rig.mouse(false);
    ::unsetenv("ORV_PHONE");
    rig.w().run_system(orv::pad_layout::pad_layout_update);  // back to the tablet layout
  }
  orv::canvas::set_in_world(was_in_world);
}

TEST(SidebarStrip, DraggingMovesTheStripAndTheAutomaticPanelFollows) {
  sidebar_rig::Rig rig;
  rig.key(engine::KeyCode::KeyO);
  ASSERT_TRUE(rig.pane_open(PanelKind::Xp));
  rig.pointer(620, 40);
  rig.mouse(true);
  rig.pointer(110, 20);  // the corner goes to (106, 14): a row near the top
  rig.frame();
  rig.pointer(104, 11);  // corner (100, 5)
  rig.frame();
  EXPECT_EQ(rig.w().resource<Grab>().phase, Grab::Phase::Dragging);
  rig.mouse(false);
  EXPECT_EQ(rig.w().resource<Sidebar>().dock, (Dock{false, false, {100, 0}, true}));
  rig.frame();
  const auto r = rig.w().resource<orv::ui::Panes>().rect_of("sidebar xp");
  EXPECT_EQ(r->x0, 100.0f);
  EXPECT_EQ(r->y0, 26.0f) << "below the row";
  EXPECT_NE(rig.file_text()->find(" l t 100 0 row"), std::string::npos) << *rig.file_text();
}

TEST(SidebarStrip, AMovedPaneSnapsToEdgesAndIsRemembered) {
  sidebar_rig::Rig rig;
  rig.key(engine::KeyCode::KeyO);
  auto& panes = rig.w().resource_mut<orv::ui::Panes>();
  panes.open("sidebar xp", 200, 429 - 330 - 8, 190, 330);
  rig.w().write(orv::ui::Placed{"sidebar xp"});
  rig.frame();
  EXPECT_EQ(rig.w().resource<Sidebar>().xp_at, (CanvasXY{200, 99}));
  EXPECT_EQ(rig.w().resource<orv::ui::Panes>().rect_of("sidebar xp")->y1, 429.0f);
  // A remembered panel stays where it is when the strip moves.
  rig.layout().dock = Dock{false, false, {0, 200}, false};
  rig.frames(2);
  EXPECT_EQ(rig.w().resource<orv::ui::Panes>().rect_of("sidebar xp")->x0, 200.0f);
}

}  // namespace

namespace {

TEST(SidebarStripPhone, NoStripAndThePanelsCarryTheirOwnTabs) {
  sidebar_rig::Rig rig;
  ::setenv("ORV_PHONE", "1", 1);
  rig.key(engine::KeyCode::KeyO);
  rig.frame();
  ::unsetenv("ORV_PHONE");
  EXPECT_TRUE(rig.texts("sidebar strip").empty());
  std::size_t strip_nodes = 0;
  for (auto [e, part] : rig.w().query<const orv::ui::Part>()) strip_nodes += part.pane == "sidebar strip";
  const std::size_t tabs = rig.w().count<StripTab>();
  EXPECT_EQ(strip_nodes, 0u);
  EXPECT_EQ(tabs, 2u);
  const auto r = rig.w().resource<orv::ui::Panes>().rect_of("sidebar xp");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->height(), 352.0f) << "22 units taller for the tabs";
}

}  // namespace
