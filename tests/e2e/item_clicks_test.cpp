// Items carried and used with the mouse on the real program: the test server sends a sword in bag
// slot 12 and healing potions in bag slot 14; the player opens the inventory (V), carries the
// sword from its bag cell onto the right hand's slot by two clicks at the inventory's geometry,
// and the server receives exactly one move, C3 07 24 00 0C 00 01, answers it, and the hero's
// model wears the sword. A right click on the potions then sends their use, C3 06 26 0E 00 00,
// and the potions carried off the windows onto the ground are dropped there, C3 06 23 x y 0E.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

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
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-clicks-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", record = home / "packets.txt", input = home / "input", gate = home / "gate",
                 shots = home / "shots";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  auto server = orv::e2e::scripted_server("item_clicks.script", record, gate, "Hero:1:10");
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  ASSERT_TRUE(client.wait_line("inventory: 12:")) << client.log;
  ASSERT_TRUE(client.wait_line("hud: base stats now [60, 60, 60, 60, 60]")) << client.log;
  std::this_thread::sleep_for(1s);  // the drink clocks start with the world

  orv::e2e::send_input(input, "key KeyV\n");
  orv::e2e::send_input(input, "shot clicks-before\n");
  ASSERT_TRUE(client.wait_line("login: screenshot clicks-before.png saved")) << client.log;
  const std::size_t dressed_before = count_of(client.log, "player: dressed as");

  // The sword's bag cell, then the right hand.
  orv::e2e::send_input(input, std::string(kSwordCell) + "press left\n");
  orv::e2e::send_input(input, "release left\n");
  ASSERT_TRUE(client.wait_line("windows: picked up slot 12")) << client.log;
  EXPECT_TRUE(orv::e2e::recorded_game_packets(record, "c30724").empty()) << "picking up sends nothing";
  orv::e2e::send_input(input, std::string(kRightHand) + "press left\n");
  orv::e2e::send_input(input, "release left\n");
  ASSERT_TRUE(client.wait_line("item moved to 0/1")) << client.log;
  EXPECT_EQ(orv::e2e::recorded_game_packets(record, "c30724"), std::vector<std::string>{"c30724000c0001"})
      << client.log;

  // The hero's model is built again, now with the sword.
  for (int i = 0; i < 120 && count_of(client.log, "player: dressed as") == dressed_before; ++i)
    client.wait_line("\x01never", 1s);
  EXPECT_GT(count_of(client.log, "player: dressed as"), dressed_before) << client.log;
  orv::e2e::send_input(input, "cursor 100 100\n");
  orv::e2e::send_input(input, "shot clicks-after\n");
  ASSERT_TRUE(client.wait_line("login: screenshot clicks-after.png saved")) << client.log;
  const auto before = orv::e2e::read_picture(shots / "clicks-before.png");
  const auto after = orv::e2e::read_picture(shots / "clicks-after.png");
  ASSERT_TRUE(before && after);
  orv::e2e::keep_picture(shots / "clicks-before.png", "clicks-before.png");
  orv::e2e::keep_picture(shots / "clicks-after.png", "clicks-after.png");
  EXPECT_GT(blade_pixels(*after), blade_pixels(*before) + 10) << "the blade shows on the hero";

  // A right click on the potions uses them.
  EXPECT_TRUE(orv::e2e::recorded_game_packets(record, "c30626").empty());
  orv::e2e::send_input(input, std::string(kPotionCell) + "press right\n");
  orv::e2e::send_input(input, "release right\n");
  ASSERT_TRUE(client.wait_line("windows: right-click 14/3 in slot 14")) << client.log;
  for (int i = 0; i < 60 && orv::e2e::recorded_game_packets(record, "c30626").empty(); ++i) client.wait_line("\x01never", 1s);
  EXPECT_EQ(orv::e2e::recorded_game_packets(record, "c30626"), std::vector<std::string>{"c306260e0000"}) << client.log;
  EXPECT_EQ(orv::e2e::recorded_game_packets(record, "c30724").size(), 1u) << "no other move";

  // The potions carried off the windows and dropped on the ground near the hero: C3 06 23 x y 0E.
  orv::e2e::send_input(input, std::string(kPotionCell) + "press left\n");
  orv::e2e::send_input(input, "release left\n");
  ASSERT_TRUE(client.wait_line("windows: picked up slot 14")) << client.log;
  orv::e2e::send_input(input, "cursor 200 300\npress left\n");
  orv::e2e::send_input(input, "release left\n");
  ASSERT_TRUE(client.wait_line("windows: drop slot 14 at ")) << client.log;
  for (int i = 0; i < 60 && orv::e2e::recorded_game_packets(record, "c30623").empty(); ++i) client.wait_line("\x01never", 1s);
  const auto drops = orv::e2e::recorded_game_packets(record, "c30623");
  ASSERT_EQ(drops.size(), 1u) << client.log;
  ASSERT_EQ(drops[0].size(), 12u);
  const int x = std::stoi(drops[0].substr(6, 2), nullptr, 16), y = std::stoi(drops[0].substr(8, 2), nullptr, 16);
  EXPECT_LE(std::abs(x - 128) + std::abs(y - 120), 12) << drops[0] << ": a tile near the hero";
  EXPECT_EQ(drops[0].substr(10), "0e");

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  EXPECT_TRUE(status.ok() && status.value->success()) << client.log;
  fs::remove_all(home);
}

}  // namespace item_clicks_e2e
