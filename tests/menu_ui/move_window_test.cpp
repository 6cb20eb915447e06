// The Move window's rows: how each looks for the hero, which can be clicked, and the scrolling.
#include "canvas/canvas.hpp"
#include "engine/image/image.hpp"
#include "engine/input/events.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "menu/move_lands.hpp"
#include "menu_ui/move_window.hpp"
#include "support/log_capture.hpp"
#include "ui/art.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::menu_ui {
namespace {

TEST(MoveWindow, RowsReddenWhereTheHeroFallsShort) {
  const engine::Color white = engine::colors::white;
  const engine::Color dark = engine::Color::linear_rgba(0.643f, 0.153f, 0.067f, 1.0f);
  const engine::Color bright = engine::Color::linear_rgba(1.0f, 0.2f, 0.102f, 1.0f);
  const engine::Color grey = engine::Color::linear_rgba(0.431f, 0.431f, 0.431f, 1.0f);
  // The hero is given as level, pelk and whether he is a murderer; the look as the colours of
  // name, level and price, then whether the row can be clicked.
  struct Case {
    const char* what;
    bool known;
    std::uint16_t need;
    MoveHero hero;
    MoveRowLook look;
  };
  // All rows cost 2000, the price passed in the loop below, so 2000 pelk is just enough and 1999
  // is not. In a refused row the bright red marks the column that falls short and the dark red the
  // others. A murderer gets dark red throughout, even with level and pelk to spare, and a map
  // without data is grey whatever the hero has.
  const Case cases[] = {
      {"exactly the price", true, 50, {50, 2000, false}, {white, white, white, true}},
      {"one pelk short", true, 50, {50, 1999, false}, {dark, dark, bright, false}},
      {"level short, price fine", true, 51, {50, 2000, false}, {dark, bright, dark, false}},
      {"level and price short", true, 51, {50, 10, false}, {dark, bright, bright, false}},
      {"a murderer", true, 10, {50, 9000, true}, {dark, dark, dark, false}},
      {"no data for the map", false, 10, {50, 9000, false}, {grey, grey, grey, false}},
  };
  for (const Case& c : cases) {
    const MoveRowLook got = move_row_look(c.known, c.need, 2000, c.hero);
    EXPECT_EQ(got.name, c.look.name) << c.what;
    EXPECT_EQ(got.level, c.look.level) << c.what;
    EXPECT_EQ(got.price, c.look.price) << c.what;
    EXPECT_EQ(got.clickable, c.look.clickable) << c.what;
  }
  // The first call lowers the needed level to two thirds, 300 to 200; the second leaves 400 as it
  // is.
  EXPECT_EQ(menu::warp_level(300, 4), 200);
  EXPECT_EQ(menu::warp_level(400, 5), 400);
}

// Drawing the window logs only the murderer's line, once per redraw.
TEST(MoveWindow, OnlyAMurderersRedrawLogsALine) {
  for (const std::uint8_t pk : {std::uint8_t{1}, std::uint8_t{5}}) {
    SCOPED_TRACE(int(pk));
    // Made anew for each PK state, so the counts below start from zero both times.
    orv::test::LogCapture log;
    engine::World world;
    // Any picture asked for is a 12 x 12 pixel square shown as 4 x 4 units, so drawing needs no
    // art files.
    world.insert_resource(ui::InterfaceArt{{}, [](std::string_view) -> std::optional<ui::ArtPixels> {
                                             engine::ImageData img = engine::make_image(12, 12, engine::ImageFormat::rgba8);
                                             std::fill(img.pixels.begin(), img.pixels.end(), std::uint8_t{200});
                                             return ui::ArtPixels{std::move(img), 4, 4};
                                           }});
    world.insert_resource(menu::MenuOptions{.move_open = true});
    world.insert_resource(canvas::Stats{});
    world.insert_resource(windows::Hero{.pk_level = pk});
    const auto draw = [&] {
      world.run_system(draw_move_window);
      world.flush();
    };
    draw();
    draw();  // nothing changed: no redraw
    // The window shows which prices the hero can pay, so a change of pelk must redraw it. Of the
    // three draws the first and this one do the work, hence two lines for state 5.
    world.resource_mut<canvas::Stats>().pelk = 5000;
    draw();
    const int greyed = pk >= 5 ? 2 : 0;
    EXPECT_EQ(log.count("menu: Move window greyed, a murderer (PK state 5)"), greyed);
    // The shorter text matches any line about the window. An equal count means that nothing else
    // is logged, and that state 1 logs nothing.
    EXPECT_EQ(log.count("menu: Move window"), greyed);
  }
}

TEST(MoveWindow, TheListScrollsWithinItsRows) {
  // The arguments are the wanted first row, the number of rows and how many fit. The last allowed
  // start is 30 - 26 = 4. With 20 rows all fit, and the start must be 0: the result is unsigned,
  // so 20 - 26 must not be taken as it stands.
  EXPECT_EQ(first_move_row(0, 30, 26), 0u);
  EXPECT_EQ(first_move_row(10, 30, 26), 4u) << "rows 5..30";
  EXPECT_EQ(first_move_row(10, 20, 26), 0u);
  const MoveForm compact = move_form(true);
  EXPECT_EQ(compact.rows, 11u);
  // 11 rows fill 264 units, so a row is 24 units high; changing one without the other changes the
  // height of the list.
  EXPECT_EQ(compact.rows * compact.row_height, 264.0f);
}

TEST(MoveWindow, TheWheelOverTheWindowScrollsTheList) {
  engine::World world;
  menu::MenuOptions menu;
  menu.move_open = true;
  world.insert_resource(menu);
  world.add_message<engine::MouseWheel>();
  engine::Window w;
  w.resolution.physical_width = 640;
  w.resolution.physical_height = 480;
  w.cursor_position = glm::vec2(100.0f, 200.0f);
  // The window is moved into the world here, so later cursor changes must go through the entity,
  // which the wheel messages name too.
  const engine::Entity window = world.spawn(std::move(w), engine::PrimaryWindow{});
  // One call is one frame: a single wheel message, one run of the system, then the message buffers
  // move on. It returns the scroll that was stored.
  const auto wheel = [&](float y) {
    world.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, y, window});
    world.run_system(scroll_move_list);
    world.update_messages();
    return world.resource<menu::MenuOptions>().move_scroll;
  };
  // 26 rows show at once, so this is the highest first row that still fills the window. The
  // subtraction is unsigned and needs a list of at least 26 lands.
  const std::size_t last = menu::move_land_list().size() - 26;
  // A negative step moves down the list. A fifth of a line would round to nothing, so a step is at
  // least one row, as with fine-grained wheels and touchpads.
  EXPECT_EQ(wheel(-0.2f), 1u) << "a small step still moves a row";
  EXPECT_EQ(wheel(-40.0f), last) << "never past the last page";
  EXPECT_EQ(wheel(3.0f), last - 3);
  world.get_mut<engine::Window>(window)->cursor_position = glm::vec2(300.0f, 200.0f);
  EXPECT_EQ(wheel(3.0f), last - 3) << "outside the window";
  // A scroll kept from the small window lies past the grown window's last start: one row up
  // from it still leaves the list at that last start.
  world.get_mut<engine::Window>(window)->cursor_position = glm::vec2(100.0f, 200.0f);
  // last + 2 less one row is last + 1, still too far, so the result is brought back to last.
  world.resource_mut<menu::MenuOptions>().move_scroll = last + 2;
  EXPECT_EQ(wheel(1.0f), last) << "from " << last + 2;
  // The step counts from the stored scroll: last + 1 - 3 gives last - 2. Bringing the scroll back
  // to last before the step would give last - 3.
  world.resource_mut<menu::MenuOptions>().move_scroll = last + 1;
  EXPECT_EQ(wheel(3.0f), last - 2);
}

}  // namespace
}  // namespace orv::menu_ui
