// A guild made on the real program: a talk to the guild master opens his dialog; Create
// leads to the name and the mark editor, where the player types the name, picks red and paints
// four cells with quick clicks; Next shows the mark, Next again sends the guild's name and mark;
// the server accepts and tells the client its guild, whose window (G) shows the mark and covers
// the name box of a player standing behind it.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace guild_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels of pure red (the mark's colour 4) in the canvas rectangle.
int red_pixels(const engine::ImageData& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
      n += image.pixels[at] > 240 && image.pixels[at + 1] < 20 && image.pixels[at + 2] < 20;
    }
  return n;
}

// A quick click: the press and the release in one input file, so one frame of the client gets both.
void quick_click(orv::e2e::ScriptedWorld& w, int x, int y) {
  orv::e2e::send_input(w.input, "cursor " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nrelease left\n");
  std::this_thread::sleep_for(300ms);
}

// Pixels of the name boxes' row colour (linear 20, 50, 80 over 255, drawn as 56, 96, 122).
int name_box_pixels(const engine::ImageData& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
      n += std::abs(image.pixels[at] - 56) < 8 && std::abs(image.pixels[at + 1] - 96) < 8 && std::abs(image.pixels[at + 2] - 122) < 8;
    }
  return n;
}

void click(orv::e2e::ScriptedWorld& w, int x, int y) {
  orv::e2e::send_input(w.input, "cursor " + std::to_string(x) + " " + std::to_string(y) + "\npress left\n");
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "release left\n");
  std::this_thread::sleep_for(300ms);
}

TEST(Guild, AGuildIsMadeWithItsMarkAndItsWindowShowsIt) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "guild", {.script = "guild.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(3s);  // the arrival's circles fade
  orv::e2e::click_at(w, 320, 240);  // the guild master beside the hero
  ASSERT_TRUE(orv::e2e::printed(w, "guild: master dialog"));
  std::this_thread::sleep_for(1s);
  click(w, 545, 114);  // Create
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c1045401"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "type Rune\n");
  std::this_thread::sleep_for(500ms);
  click(w, 545, 270);  // colour 4 of the palette
  // The cells take quick clicks too: a press whose release came in the same frame still paints.
  for (int k = 0; k < 4; ++k) quick_click(w, 450 + 50 + 15 * k + 7, 100 + 15 * k + 7);
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "guild-editor"));
  click(w, 592, 393);  // Next: the confirmation
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "guild-confirm"));
  click(w, 592, 393);  // Next: sent
  ASSERT_TRUE(orv::e2e::printed(w, "guild: creating Rune"));
  const std::string mark = "40000000040000000040000000040000" + std::string(32, '0');
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c12c5500" "52756e6500000000" + mark))
      << testing::PrintToString(orv::e2e::recorded_game_packets(w.record, "c12c"));
  ASSERT_TRUE(orv::e2e::printed(w, "guild: 56 success 1 (0)"));
  ASSERT_TRUE(orv::e2e::printed(w, "guild: info 7 Rune alliance "));
  ASSERT_TRUE(orv::e2e::printed(w, "guild: me Rune role 128"));
  orv::e2e::send_input(w.input, "cursor 300 300\nkey KeyG\n");
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c10352")) << w.client.log;
  std::this_thread::sleep_for(1s);
  click(w, 480, 79);  // the guild page's tab: the window opens on the member list
  orv::e2e::open_gate(w.gate, "appear");  // a player comes into view behind the window
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "guild-window"));
  // The window closed, the mark stands on the hero's back.
  ASSERT_TRUE(orv::e2e::printed(w, "guild: mark of guild 7 drawn on us"));
  orv::e2e::send_input(w.input, "key KeyG\n");
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "guild-name-box"));
  click(w, 320, 110);  // away from the camera: the hero's back, and the mark on it, come into view
  ASSERT_TRUE(orv::e2e::printed(w, "player: click at screen 320,110"));
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "guild-mark-on-hero"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));

  const auto editor = orv::e2e::read_picture(w.shots / "guild-editor.png");
  const auto confirm = orv::e2e::read_picture(w.shots / "guild-confirm.png");
  const auto window = orv::e2e::read_picture(w.shots / "guild-window.png");
  const auto on_hero = orv::e2e::read_picture(w.shots / "guild-mark-on-hero.png");
  const auto name_box = orv::e2e::read_picture(w.shots / "guild-name-box.png");
  ASSERT_TRUE(editor && confirm && window && on_hero && name_box);
  orv::e2e::keep_picture(w.shots / "guild-mark-on-hero.png", "guild-mark-on-hero.png");
  orv::e2e::keep_picture(w.shots / "guild-editor.png", "guild-editor.png");
  orv::e2e::keep_picture(w.shots / "guild-window.png", "guild-window.png");
  orv::e2e::keep_picture(w.shots / "guild-name-box.png", "guild-name-box.png");
  // Four painted 13-unit cells and the 23-unit current colour are red in the editor; the
  // confirmation shows the 48-unit mark and the window's guild page the 39-unit one, four of its
  // 64 cells red.
  EXPECT_GE(red_pixels(*editor, 500, 100, 620, 220), 4 * 12 * 12) << "the painted cells";
  EXPECT_GE(red_pixels(*confirm, 525, 73, 573, 121), 4 * 30);
  EXPECT_GE(red_pixels(*window, 524, 106, 563, 145), 4 * 16) << "the 39-unit mark of the guild page";
  // Rowan's name box stands where the guild window (the right column) was: the window covered it
  // whole, a world label never draws over a window.
  EXPECT_GT(name_box_pixels(*name_box, 455, 20, 635, 420), 150) << "no name box behind the window's place";
  EXPECT_EQ(name_box_pixels(*window, 455, 20, 635, 420), 0) << "the name box drew over the guild window";
  fs::remove_all(w.home);
}

}  // namespace guild_e2e
