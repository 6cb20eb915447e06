// The touch controls on the real program in the phone layout (ORV_PHONE): fingers come through the
// engine's input file as touch messages and leave as the mouse presses the rest of the client
// reads. A tap on open ground walks the hero there (its step packets reach the server); the round
// buttons come up with the first touch, and the Names button shows the item names.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

namespace touch_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(Touch, ATapOnTheGroundWalksTheHero) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "touch", {.script = "hero_walk.script", .env = {{"ORV_PHONE", "1"}}}));
  ASSERT_TRUE(orv::e2e::printed(w, "touch: controls on (phone layout)"));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  std::this_thread::sleep_for(2s);  // the camera stands over the hero

  orv::e2e::send_input(w.input, "touch down 1 220 110\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: finger 1 at 220,110"));
  orv::e2e::send_input(w.input, "touch up 1 220 110\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: walk to (")) << w.client.log;
  const std::regex walk_line(R"(player: walk to \((\d+), (\d+)\) from \(128, 120\), path (\d+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(w.client.log, m, walk_line)) << w.client.log;
  ASSERT_GE(std::stoi(m[3]), 3) << w.client.log;
  // The first step leaves for the server: C1 07 D4 from the hero's tile.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (orv::e2e::recorded_game_packets(w.record, "c107d48078").empty() && std::chrono::steady_clock::now() < deadline)
    w.client.wait_line("\x01never", 1s);
  EXPECT_FALSE(orv::e2e::recorded_game_packets(w.record, "c107d48078").empty()) << w.client.log;

  // The first touch brought the round buttons; the Names one shows the item names (the Alt key).
  ASSERT_TRUE(orv::e2e::printed(w, "touch: 11 round buttons"));
  const std::regex placed(R"(touch: 11 round buttons, names at (\d+),(\d+), pick at (\d+),(\d+))");
  ASSERT_TRUE(std::regex_search(w.client.log, m, placed)) << w.client.log;
  orv::e2e::send_input(w.input, "shot touch-hud\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-hud.png saved"));
  orv::e2e::keep_picture(w.shots / "touch-hud.png", "touch-hud.png");
  const std::string names = std::string(m[1]) + " " + std::string(m[2]);
  orv::e2e::send_input(w.input, "touch down 2 " + names + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: item names"));
  orv::e2e::send_input(w.input, "touch up 2 " + names + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "drops: item names shown")) << w.client.log;

  (void)orv::e2e::stop_world(w);
  fs::remove_all(w.home);
}

}  // namespace touch_e2e
