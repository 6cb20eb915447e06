// The options window as drawn: which buttons stand where, with which click, on each tab.
#include "canvas/canvas.hpp"
#include "engine/image/image.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/text.hpp"
#include "menu/leaving.hpp"
#include "menu_ui/move_window.hpp"
#include "menu_ui/options_window.hpp"
#include "menu_ui/system_menu.hpp"
#include "menu_world.hpp"
#include "ui/art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::menu_ui {
namespace {

// Every picture exists, 4 x 4 units of plain colour.
std::optional<ui::ArtPixels> any_art(std::string_view) {
  // The picture's 4 x 4 units are smaller than nearly everything the window draws, which the test
  // on stretching depends on.
  engine::ImageData img = engine::make_image(12, 12, engine::ImageFormat::rgba8);
  std::fill(img.pixels.begin(), img.pixels.end(), std::uint8_t{200});
  return ui::ArtPixels{std::move(img), 4, 4};
}

// A world with the options window already open. The tests set the tab and the values, call draw,
// and then look at the entities it left behind.
struct Drawn {
  engine::World world;
  Drawn() {
    menu_ui_test::insert_options(world);
    world.insert_resource(ui::InterfaceArt{{}, &any_art});
    world.resource_mut<menu::MenuOptions>().options_open = true;
  }
  void draw() {
    world.run_system(draw_options_window);
    world.flush();
  }
  // Pairs each button's click with its rectangle. The order is that of the query and not of the
  // screen, so callers sort before they compare.
  std::vector<std::pair<MenuClick, canvas::Virt>> buttons() {
    std::vector<std::pair<MenuClick, canvas::Virt>> out;
    for (auto [e, c, v] : world.query<const MenuClick, const canvas::Virt>()) out.emplace_back(c, v);
    return out;
  }
  // Pictures carry no name to search by, so they are found by their size. The small tolerance is
  // for computed widths such as 124 * 40 / 100 = 49.6.
  std::vector<canvas::Virt> pictures(float w, float h) {
    std::vector<canvas::Virt> out;
    for (auto [e, image, v] : world.query<const engine::ImageNode, const canvas::Virt>())
      if (std::abs(v.width() - w) < 0.01f && std::abs(v.height() - h) < 0.01f) out.push_back(v);
    return out;
  }
  bool shows(std::string_view text) {
    for (auto [e, t] : world.query<const engine::Text>())
      if (t.text == text) return true;
    return false;
  }
};

TEST(OptionsWindow, TheSoundTabStacksItsVolumeBarsWithoutSeparators) {
  Drawn d;
  d.world.resource_mut<menu::MenuState>().options_tab = 3;  // past the last tab: the Sound tab
  d.world.resource_mut<audio::Volumes>() = {100, 0, 40, 0};
  d.draw();
  // The mark is as large as one tab, 56 x 22. Tabs start at x 237, so the third stands at 237 + 2
  // * 56 = 349.
  EXPECT_EQ(d.pictures(56, 22).front().x0, 237.0f + 2 * 56) << "the Sound tab is marked";
  std::vector<std::pair<std::uint8_t, float>> tracks;
  for (const auto& [c, v] : d.buttons())
    if (is_slider(c.id)) tracks.emplace_back(c.id, v.y0);
  // Sorted from top to bottom, so the comparison checks the order on screen as well as the
  // positions.
  std::sort(tracks.begin(), tracks.end(), [](auto a, auto b) { return a.second < b.second; });
  // Each bar stands 34 units below the one before it, with no room added for separators.
  const std::vector<std::pair<std::uint8_t, float>> want = {
      {click::kMasterSlider, 113}, {click::kMusicSlider, 147}, {click::kEffectsSlider, 181}, {click::kAreaSlider, 215}};
  EXPECT_EQ(tracks, want);
  EXPECT_EQ(d.pictures(154, 2).size(), 1u) << "one separator: above the first volume bar only";
  // The master at 100 fills the whole track, the music at 40 part of it, the silent ones not at all.
  EXPECT_EQ(d.pictures(124, 16).size(), 4u + 1u);
  EXPECT_EQ(d.pictures(124.0f * 40 / 100, 16).size(), 1u);
  EXPECT_TRUE(d.shows("Music 40%"));
}

TEST(OptionsWindow, TheGameAndDisplayTabsCarryTheirClicks) {
  Drawn d;
  d.draw();
  std::vector<std::uint8_t> ids;
  for (const auto& [c, v] : d.buttons()) ids.push_back(c.id);
  // Both lists are sorted because the order of drawing does not matter here. Duplicates still
  // count: three kTab entries must meet three tab buttons.
  std::sort(ids.begin(), ids.end());
  const std::vector<std::uint8_t> game = {click::kCloseOptions, click::kTab,        click::kTab,       click::kTab,
                                          click::kAutomaticAttack, click::kWheelZoom, click::kPlayerNames,
                                          click::kKeepAwake,   click::kWikiPrivacy,    click::kDeleteAccount,
                                          click::kManaCycle,   click::kUsageStats};
  std::vector<std::uint8_t> sorted = game;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(ids, sorted);

  d.world.resource_mut<menu::MenuState>().options_tab = 1;
  // A cap of 0 means no limit, so the row must show a word and not the number 0.
  d.world.resource_mut<menu::GameOptions>().fps_cap = 0;
  d.draw();
  EXPECT_TRUE(d.shows("Max")) << "no frame cap";
  EXPECT_TRUE(d.shows("100%"));
  // The Game tab had twelve buttons. Seven in all means the redraw also took the old tab's buttons
  // away.
  EXPECT_EQ(d.buttons().size(), 3u + 3u + 1u) << "three rows, three tabs, Close";

  // The flag alone closes nothing: the window goes when the draw system next runs and finds it
  // false.
  d.world.resource_mut<menu::MenuOptions>().options_open = false;
  d.draw();
  EXPECT_TRUE(d.buttons().empty()) << "closing takes the window away";
}

// The menu's pictures show at their own size, and one smaller than its rectangle is stretched over
// it, not repeated.
TEST(OptionsWindow, APictureSmallerThanItsPlaceIsStretched) {
  Drawn d;
  d.draw();
  // Counts uncut pictures wider than the art's own 4 units. Without it the check in the loop could
  // pass when there was nothing to stretch.
  int whole = 0;
  for (auto [e, image, v] : d.world.query<const engine::ImageNode, const canvas::Virt>()) {
    EXPECT_NE(image.image_mode.kind, engine::NodeImageMode::Kind::Tiled) << v.width() << " x " << v.height();
    if (v.width() > 4.5f && !image.rect) ++whole;
  }
  EXPECT_GT(whole, 0) << "the 190 x 289 back over a 4 x 4 picture";
  const auto backs = d.pictures(190, 289);
  ASSERT_EQ(backs.size(), 1u);
}

TEST(OptionsWindow, LeavingTheWorldTakesTheMenusWindowsAlong) {
  Drawn d;
  // The options window is open from the fixture, so with these two all three windows stand when
  // the world is left.
  d.world.resource_mut<menu::MenuOptions>().menu_open = true;
  d.world.resource_mut<menu::MenuOptions>().move_open = true;
  d.world.insert_resource(menu::Leaving{});
  d.world.run_system(draw_system_menu);
  d.world.run_system(draw_move_window);
  d.draw();
  // Makes sure there was something to clear; otherwise the empty list below would prove nothing.
  ASSERT_FALSE(d.buttons().empty());
  // The open flag of the options window is still set after this. The next draw must therefore
  // build the window again, and would fail to if it took the cleared window for one already drawn.
  d.world.run_system(clear_menu_windows);
  d.world.flush();
  EXPECT_TRUE(d.buttons().empty());
  d.draw();
  EXPECT_FALSE(d.buttons().empty()) << "the next entry draws afresh";
}

}  // namespace
}  // namespace orv::menu_ui
