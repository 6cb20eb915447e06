// The bar's menu: its rows and their clicks on a computer and a phone, its growth over the right
// thumb on a short touch screen, and the enlargements it leaves for the pointer test (the compact
// Move window grown with it).
#include "canvas/canvas.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "menu/panel_hits.hpp"
#include "menu_ui/bar_menu.hpp"
#include "menu_ui/menu_click.hpp"
#include "menu_world.hpp"
#include "support/log_capture.hpp"
#include "touch_core/touch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace orv::menu_ui {
namespace {

TEST(BarMenu, GrowsOverTheRightThumbAndStaysOnTheScreen) {
  // ORV_PHONE, canvas scale 0.8 at (144, 0), no insets, 800 wide, the bar's top at 340.
  BarMenuPlace place{true, 384.0f, {0.8f, 144.0f, 0.0f}, 0.0f, 0.0f, 340.0f, 800.0f, true};
  const menu::PanelZoom z = bar_menu_zoom(place);
  ASSERT_TRUE(z.enlarged);
  EXPECT_NEAR(z.factor, 324.0f / 132.8f, 1e-4) << "the grown menu must fit above the bar (2.5 is larger)";
  EXPECT_NEAR(z.origin_x, 527.13f, 0.01f);
  EXPECT_NEAR(z.origin_y, 440.42f, 0.01f);
  const auto shown = [&](float x, float y) {
    return std::pair{(x - z.origin_x) * z.factor + z.origin_x, (y - z.origin_y) * z.factor + z.origin_y};
  };
  EXPECT_NEAR(shown(640, 430).first, 802.5f, 0.01f) << "the corner 14 pixels inside the right edge";
  EXPECT_NEAR(shown(640, 430).second, 415.0f, 0.01f) << "and 8 above the bar";
  EXPECT_NEAR(shown(528, 264).second, 10.0f, 0.01f);

  // A factor within 0.001 of 1 is still an enlargement, about the corner itself.
  const menu::PanelZoom flat = bar_menu_zoom({true, 450.0f, {2.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 858.0f, 1280.0f, false});
  EXPECT_TRUE(flat.enlarged);
  EXPECT_FLOAT_EQ(flat.factor, 1.0f);
  EXPECT_FLOAT_EQ(flat.origin_x, 640.0f);
  EXPECT_FLOAT_EQ(flat.origin_y, 430.0f);
  place.touch = false;
  EXPECT_FALSE(bar_menu_zoom(place).enlarged) << "a mouse needs no growth";
  place.touch = true;
  place.usable_height = 460.0f;
  EXPECT_FALSE(bar_menu_zoom(place).enlarged);
}

// The menu's options and a 640 x 480 window: the canvas at scale 1.
void menu_world(engine::World& world) {
  menu_ui_test::insert_options(world);
  engine::Window w;
  w.resolution.physical_width = 640;
  w.resolution.physical_height = 480;
  world.spawn(std::move(w), engine::PrimaryWindow{});
}

// The menu as drawn: the row clicks in order and their labels' rectangles.
struct BarRows {
  std::vector<std::uint8_t> clicks;
  std::vector<canvas::Virt> rows;
};
BarRows bar_rows(engine::World& world) {
  world.run_system(draw_bar_menu);
  world.flush();
  BarRows d;
  std::vector<std::pair<canvas::Virt, std::uint8_t>> rows;
  for (auto [e, click, rect] : world.query<const MenuClick, const canvas::Virt>()) rows.push_back({rect, click.id});
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first.y0 < b.first.y0; });
  for (const auto& [rect, id] : rows) {
    d.clicks.push_back(id);
    d.rows.push_back(rect);
  }
  return d;
}

TEST(BarMenu, ItsRowsCarryTheirClicksFiveOnAComputerSevenOnAPhone) {
  for (const bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "ORV_PHONE" : "a computer");
    if (phone) ::setenv("ORV_PHONE", "1", 1);
    engine::World world;
    menu_world(world);
    EXPECT_TRUE(bar_rows(world).clicks.empty()) << "closed: nothing drawn";
    world.resource_mut<menu::MenuOptions>().bar_menu_open = true;
    const BarRows d = bar_rows(world);
    ::unsetenv("ORV_PHONE");
    const std::vector<std::uint8_t> computer{click::kBarSystemMenu, click::kBarHelp, click::kBarGuild, click::kBarMove,
                                             click::kBarMap};
    std::vector<std::uint8_t> want = computer;
    if (phone) want.insert(want.end(), {click::kBarCommand, click::kBarParty});
    EXPECT_EQ(d.clicks, want);
    ASSERT_FALSE(d.rows.empty());
    // The first row's fill stands 20 below the menu's top, less 4: y 320 on a computer, 280 on a phone.
    EXPECT_FLOAT_EQ(d.rows.front().y0, phone ? 280.0f : 320.0f);
    EXPECT_FLOAT_EQ(d.rows.front().x0, 528.0f);
    EXPECT_FLOAT_EQ(d.rows.front().x1, 640.0f);
    world.resource_mut<menu::MenuOptions>().bar_menu_open = false;
    EXPECT_TRUE(bar_rows(world).clicks.empty()) << "closed again: its nodes go";
  }
}

// On a short touch screen the open menu's drawing says how far it grew, the factor with two
// decimals (800 x 400 at scale 1: the canvas at 0.833, a factor of 2.4).
TEST(BarMenu, ItsGrowthIsLoggedWithTwoDecimals) {
  orv::test::LogCapture log;
  engine::World world;
  menu_ui_test::insert_options(world);
  engine::Window w;
  w.resolution.physical_width = 800;
  w.resolution.physical_height = 400;
  world.spawn(std::move(w), engine::PrimaryWindow{});
  world.resource_mut<menu::MenuOptions>().bar_menu_open = true;
  touch::set_touch_active(true);
  world.run_system(draw_bar_menu);
  touch::set_touch_active(false);
  std::vector<std::string> grown;
  for (const std::string& line : log.lines)
    if (line.find("menu: the bar's menu grown") == 0) grown.push_back(line);
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_TRUE(std::regex_match(grown[0], std::regex(R"(menu: the bar's menu grown \d+\.\d\d x over the right thumb's buttons)")))
      << grown[0];
}

// Each frame the drawing leaves the enlargements for the pointer test: on a computer none; the
// compact Move window's shorter form is known, and grows only with the bar's menu.
TEST(BarMenu, TheEnlargementsReachThePointerTest) {
  engine::World world;
  menu_world(world);
  world.resource_mut<menu::MenuOptions>().move_compact = true;
  world.run_system(draw_bar_menu);
  const menu::PanelZooms zooms = menu::panel_zooms();
  EXPECT_FALSE(zooms.bar_menu.enlarged);
  EXPECT_FALSE(zooms.move.enlarged);
  EXPECT_TRUE(zooms.move_compact);
  EXPECT_FALSE(menu::pointer_over_panels(menu::kMoveOpen, 100, 400, false)) << "the compact window ends at 342.6";
  world.resource_mut<menu::MenuOptions>().move_compact = false;
  world.run_system(draw_bar_menu);
  EXPECT_TRUE(menu::pointer_over_panels(menu::kMoveOpen, 100, 400, false));
}

}  // namespace
}  // namespace orv::menu_ui
