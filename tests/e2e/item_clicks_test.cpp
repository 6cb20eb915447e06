// Items carried and used with the mouse on the real program: the test server sends a sword in bag
// slot 12 and healing potions in bag slot 14; the player opens the inventory (V), carries the
// sword from its bag cell onto the right hand's slot by two clicks at the inventory's geometry,
// and the server receives exactly one move, C3 07 24 00 0C 00 01, answers it, and the hero's
// model wears the sword. A right click on the potions then sends their use, C3 06 26 0E 00 00,
// and the potions carried off the windows onto the ground are dropped there, C3 06 23 x y 0E.
// The potions have no model in the test data: their cell's labelled box says their name and,
// under it, their count, which covers none of the name.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace item_clicks_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// In the 640 x 480 window, the inventory's column starts at x 450: its bag at (465, 200) in cells
// of 20, the right hand's frame from (585, 87) to (631, 153).
constexpr const char* kSwordCell = "cursor 475 215\n";
constexpr const char* kRightHand = "cursor 608 120\n";
constexpr const char* kPotionCell = "cursor 515 210\n";

std::size_t count_of(const std::string& log, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
  return n;
}

// The pixels of the potions' cell (bag slot 14: (505, 200) to (525, 220), inside its box's frame)
// in the count's pale gold, above and below the cell's middle.
int count_ink(const engine::ImageData& image, int y0, int y1) {
  return orv::e2e::pixels_where(image, 506, y0, 524, y1, [](const std::uint8_t* p) { return p[0] > 100 && p[0] > p[2] + 15; });
}

// Pixels of the demo sword's blade (a cool light grey) in the hero's part of the view.
int blade_pixels(const engine::ImageData& image) {
  int count = 0;
  for (std::uint32_t y = image.height / 4; y < image.height * 3 / 4; ++y) {
    for (std::uint32_t x = image.width / 4; x < image.width * 5 / 8; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      if (p[0] >= 120 && p[2] >= p[0] + 6 && p[2] <= p[0] + 30 && p[1] >= p[0] && p[1] <= p[2]) ++count;
    }
  }
  return count;
}

TEST(ItemClicks, TheSwordCarriedOntoTheRightHandIsWornAndAPotionIsUsed) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "clicks", {.script = "item_clicks.script", .character = "Hero:1:10", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: 12:"));
  ASSERT_TRUE(orv::e2e::printed(w, "hud: base stats now [60, 60, 60, 60, 60]"));
  std::this_thread::sleep_for(1s);  // the drink clocks start with the world

  orv::e2e::send_input(w.input, "key KeyV\n");
  const auto bag = orv::e2e::picture_until(w, "clicks-bag", [](const engine::ImageData& p) { return count_ink(p, 210, 219) > 5; }, 30s);
  ASSERT_TRUE(bag);
  EXPECT_GT(count_ink(*bag, 210, 219), 5) << "no count under the potions' name";
  EXPECT_EQ(count_ink(*bag, 201, 209), 0) << "the count covers the potions' name";
  ASSERT_TRUE(orv::e2e::take_shot(w, "clicks-before"));
  const std::size_t dressed_before = count_of(w.client.log, "player: dressed as");

  // The sword's bag cell, then the right hand. The pick-up is a quick click: its press and release
  // in one input file come to the client in one frame, and the press still counts.
  orv::e2e::send_input(w.input, std::string(kSwordCell) + "press left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 12"));
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c30724").empty()) << "picking up sends nothing";
  orv::e2e::send_input(w.input, std::string(kRightHand) + "press left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "item moved to 0/1"));
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c30724"), std::vector<std::string>{"c30724000c0001"})
      << w.client.log;

  // The hero's model is built again, now with the sword.
  for (int i = 0; i < 120 && count_of(w.client.log, "player: dressed as") == dressed_before; ++i)
    w.client.wait_line("\x01never", 1s);
  EXPECT_GT(count_of(w.client.log, "player: dressed as"), dressed_before) << w.client.log;
  orv::e2e::send_input(w.input, "cursor 100 100\n");
  ASSERT_TRUE(orv::e2e::take_shot(w, "clicks-after"));
  const auto before = orv::e2e::read_picture(w.shots / "clicks-before.png");
  const auto after = orv::e2e::read_picture(w.shots / "clicks-after.png");
  ASSERT_TRUE(before && after);

  orv::e2e::keep_picture(w.shots / "clicks-before.png", "clicks-before.png");
  orv::e2e::keep_picture(w.shots / "clicks-after.png", "clicks-after.png");
  EXPECT_GT(blade_pixels(*after), blade_pixels(*before) + 10) << "the blade shows on the hero";

  // A right click on the potions uses them.
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c30626").empty());
  orv::e2e::send_input(w.input, std::string(kPotionCell) + "press right\n");
  orv::e2e::send_input(w.input, "release right\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: right-click 14/3 in slot 14"));
  for (int i = 0; i < 60 && orv::e2e::recorded_game_packets(w.record, "c30626").empty(); ++i) w.client.wait_line("\x01never", 1s);
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c30626"), std::vector<std::string>{"c306260e0000"}) << w.client.log;
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c30724").size(), 1u) << "no other move";

  // The potions carried off the windows and dropped on the ground near the hero: C3 06 23 x y 0E.
  orv::e2e::send_input(w.input, std::string(kPotionCell) + "press left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 14"));
  orv::e2e::send_input(w.input, "cursor 200 300\npress left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: drop slot 14 at "));
  for (int i = 0; i < 60 && orv::e2e::recorded_game_packets(w.record, "c30623").empty(); ++i) w.client.wait_line("\x01never", 1s);
  const auto drops = orv::e2e::recorded_game_packets(w.record, "c30623");
  ASSERT_EQ(drops.size(), 1u) << w.client.log;
  ASSERT_EQ(drops[0].size(), 12u);
  const int x = std::stoi(drops[0].substr(6, 2), nullptr, 16), y = std::stoi(drops[0].substr(8, 2), nullptr, 16);
  EXPECT_LE(std::abs(x - 128) + std::abs(y - 120), 12) << drops[0] << ": a tile near the hero";
  EXPECT_EQ(drops[0].substr(10), "0e");

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace item_clicks_e2e
