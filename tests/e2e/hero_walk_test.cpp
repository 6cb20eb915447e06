// The hero walks, on the real program: after entering the world a left click on the ground is
// made through the engine's input file (ORV_INPUT_FILE); the hero plans a path there and sends one
// step packet per tile, which the test server records and echoes (hero_walk.script), so every
// step goes out without the echo watch holding the walk.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;


// The step packets the server recorded: (tile left x, y, direction).
struct Step {
  int x, y, dir;
};
std::vector<Step> recorded_steps(const fs::path& file) {
  std::vector<Step> steps;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string side;
    std::vector<int> bytes;
    words >> side;
    std::string hex;
    while (words >> hex) bytes.push_back(std::stoi(hex, nullptr, 16));
    if (side == "game" && bytes.size() == 7 && bytes[0] == 0xC1 && bytes[2] == 0xD4) {
      EXPECT_EQ(bytes[5], bytes[6] + 1) << line;
      steps.push_back({bytes[3], bytes[4], bytes[6] >> 4});
    }
  }
  return steps;
}

TEST(HeroWalk, AClickOnTheGroundWalksThereStepByStep) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "walk", {.script = "hero_walk.script", .shots = false}));
  ASSERT_TRUE(orv::e2e::printed(w, "player: camera at 1300 (1300 to 1800)"));
  // The loading screen swallows every press while it is up.
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  std::this_thread::sleep_for(2s);  // a few frames more: the camera stands over the hero

  // Up and to the left of the screen's centre: a few tiles away from the hero, over open ground.
  orv::e2e::send_input(w.input, "cursor 220 110\npress left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: walk to ("));
  orv::e2e::send_input(w.input, "release left\n");

  const std::regex walk_line(R"(player: walk to \((\d+), (\d+)\) from \(128, 120\), path (\d+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(w.client.log, m, walk_line)) << w.client.log;
  const int goal_x = std::stoi(m[1]), goal_y = std::stoi(m[2]), length = std::stoi(m[3]);
  ASSERT_GE(length, 3) << "the click should land a few tiles away\n" << w.client.log;

  // Every step reaches the server in order, ending on the goal.
  std::vector<Step> steps;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (std::chrono::steady_clock::now() < deadline) {
    steps = recorded_steps(w.record);
    if (static_cast<int>(steps.size()) >= length) break;
    w.client.wait_line("\x01never", 1s);  // keeps reading the client's output meanwhile
  }
  ASSERT_EQ(static_cast<int>(steps.size()), length) << w.client.log;
  constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  int x = 128, y = 120;
  for (const Step& s : steps) {
    EXPECT_EQ(s.x, x);
    EXPECT_EQ(s.y, y);
    ASSERT_LT(s.dir, 8);
    x += kDx[s.dir];
    y += kDy[s.dir];
  }
  EXPECT_EQ(x, goal_x);
  EXPECT_EQ(y, goal_y);
  EXPECT_EQ(w.client.log.find("no echo for our steps"), std::string::npos);

  (void)orv::e2e::stop_world(w);
  fs::remove_all(w.home);
}

// The server refuses the tile the hero steps onto on its way to a monster out of reach: the walk
// into reach plans around that tile, the hero gets there and swings.
TEST(HeroWalk, AWalkIntoReachGoesAroundATileTheServerRefused) {
  orv::e2e::ScriptedWorld w;
  // The hovered actor is the one drawn nearest the window's centre.
  ASSERT_TRUE(orv::e2e::start_world(
      w, "refused", {.script = "refused_tile.script", .env = {{"ORV_HOVER", "1"}}, .shots = false}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));
  orv::e2e::send_input(w.input, "cursor 320 240\npress left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: click at screen 320,240"));
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "server refused tile (129, 120); avoiding it"));
  // C1 07 11: the attack on 257 (high byte first), action 0x78, then the direction.
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (orv::e2e::recorded_game_packets(w.record, "c10711010178").empty() &&
         std::chrono::steady_clock::now() < deadline)
    w.client.wait_line("\x01never", 1s);  // keeps reading the client's output meanwhile
  ASSERT_FALSE(orv::e2e::recorded_game_packets(w.record, "c10711010178").empty()) << w.client.log;

  // One refused step east from 128,120; every step after it keeps off 129,120.
  const std::vector<Step> steps = recorded_steps(w.record);
  ASSERT_GE(steps.size(), 2u) << w.client.log;
  EXPECT_EQ(steps[0].x, 128);
  EXPECT_EQ(steps[0].y, 120);
  EXPECT_EQ(steps[0].dir, 3);
  constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  int x = 128, y = 120;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].x, x) << i;
    EXPECT_EQ(steps[i].y, y) << i;
    x += kDx[steps[i].dir];
    y += kDy[steps[i].dir];
    EXPECT_FALSE(x == 129 && y == 120) << "step " << i << " enters the refused tile\n" << w.client.log;
  }
  EXPECT_LE(std::abs(131 - x), 1) << "the hero stands next to the monster";
  EXPECT_EQ(w.client.log.find("server refused tile (129, 120)"), w.client.log.rfind("server refused tile (129, 120)"))
      << "refused once";

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace
