// The command window on the real program: D opens it in the right column (pictured with its
// stand-ins for the missing interface art), Follow is armed on its Player page and a right click
// on the player Rowan beside the hero completes it; when Rowan walks off, the hero walks after
// him, one step packet per tile, and stops beside him.
#include "engine/os/process.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace command_window_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels of the rectangle (x0, y0)-(x1, y1) that differ between the two pictures.
int changed_within(const engine::ImageData& a, const engine::ImageData& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
      if (a.pixels[at] != b.pixels[at] || a.pixels[at + 1] != b.pixels[at + 1] || a.pixels[at + 2] != b.pixels[at + 2]) ++n;
    }
  return n;
}

// The hero's step packets (C1 07 D4: the tile left, then the direction in the high nibble) walked
// from 128,120: the tiles entered.
std::vector<std::pair<int, int>> hero_walk(const fs::path& record) {
  constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  std::vector<std::pair<int, int>> tiles;
  int x = 128, y = 120;
  for (const std::string& hex : orv::e2e::recorded_game_packets(record, "c107d4")) {
    if (hex.size() < 14) continue;
    const int from_x = std::stoi(hex.substr(6, 2), nullptr, 16), from_y = std::stoi(hex.substr(8, 2), nullptr, 16);
    const int dir = std::stoi(hex.substr(12, 2), nullptr, 16) >> 4;
    EXPECT_EQ(from_x, x);
    EXPECT_EQ(from_y, y);
    if (dir >= 8) continue;
    x += kDx[dir];
    y += kDy[dir];
    tiles.emplace_back(x, y);
  }
  return tiles;
}

TEST(CommandWindow, DOpensItAndAFollowOnAPlayerWalksTheHeroAfterHim) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-cmdwin-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", shots = home / "shots", gate = home / "gate", input = home / "input";
  const fs::path record = home / "packets.txt";
  for (const fs::path& dir : {data, shots, gate}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  auto server = orv::e2e::scripted_server("command_follow.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  // ORV_HOVER: the player drawn nearest the middle of the picture is the one under the pointer.
  auto child = orv::e2e::start_world_client(
      home, data, server->address(),
      {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}, {"ORV_HOVER", "1"}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  std::this_thread::sleep_for(2s);

  orv::e2e::send_input(input, "cursor 200 300\nshot command-closed\n");
  ASSERT_TRUE(client.wait_line("login: screenshot command-closed.png saved")) << client.log;
  orv::e2e::send_input(input, "key KeyD\n");
  ASSERT_TRUE(client.wait_line("ui: command opens in the right column at x 450")) << client.log;

  std::ofstream(gate / "appear") << "go\n";
  ASSERT_TRUE(client.wait_line("actors: player Rowan at")) << client.log;
  std::this_thread::sleep_for(1s);
  // Follow on the Player page: (491, 228)-(599, 257) on the canvas, here at scale 1.
  orv::e2e::send_input(input, "cursor 545 242\npress left\nrelease left\n");
  ASSERT_TRUE(client.wait_line("cmdwin: Follow armed")) << client.log;
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(input, "cursor 300 140\nshot command-window\n");
  ASSERT_TRUE(client.wait_line("login: screenshot command-window.png saved")) << client.log;
  orv::e2e::send_input(input, "press right\nrelease right\n");
  ASSERT_TRUE(client.wait_line("cmdwin: following 260: Following Rowan.")) << client.log;

  std::ofstream(gate / "walk") << "go\n";
  std::vector<std::pair<int, int>> walked;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  const auto beside = [](const std::pair<int, int>& t) { return std::abs(t.first - 134) <= 1 && std::abs(t.second - 121) <= 1; };
  while (std::chrono::steady_clock::now() < deadline) {
    walked = hero_walk(record);
    if (!walked.empty() && beside(walked.back())) break;
    client.wait_line("\x01never", 1s);  // keeps reading the client's output meanwhile
  }
  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  child.value->wait();

  ASSERT_GE(walked.size(), 4u) << client.log;
  EXPECT_TRUE(beside(walked.back())) << walked.back().first << "," << walked.back().second << "\n" << client.log;
  for (const auto& t : walked) EXPECT_NE(t, (std::pair<int, int>{134, 121})) << "never onto the followed player";
  EXPECT_EQ(client.log.find("cmdwin: follow ends"), std::string::npos) << client.log;

  const auto closed = orv::e2e::read_picture(shots / "command-closed.png");
  const auto open = orv::e2e::read_picture(shots / "command-window.png");
  ASSERT_TRUE(closed && open);
  orv::e2e::keep_picture(shots / "command-window.png", "command-window.png");
  ASSERT_EQ(open->width, 640u);
  // The window fills the right column down to the bar; the world to its left stays as it was.
  EXPECT_GT(changed_within(*closed, *open, 450, 0, 640, 429), 190 * 429 * 3 / 4);
  EXPECT_LT(changed_within(*closed, *open, 20, 150, 60, 190), 40 * 40 / 4);
  fs::remove_all(home);
}

}  // namespace command_window_e2e
