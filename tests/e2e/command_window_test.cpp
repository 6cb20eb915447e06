// The command window on the real program: D opens it in the right column (pictured with the
// demo's interface pictures), Follow is armed on its Player page and a right click
// on the player Rowan beside the hero completes it; when Rowan walks off, the hero walks after
// him, one step packet per tile, and stops beside him. On the way the wiki look-up is armed over
// Rowan (its hint pictured) and ended with Escape, then armed over the window, whose guide the
// click opens; the Tools page's Look up button toggles it and its Wiki button ends it.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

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
  orv::e2e::ScriptedWorld w;
  // ORV_HOVER: the player drawn nearest the middle of the picture is the one under the pointer.
  ASSERT_TRUE(orv::e2e::start_world(
      w, "cmdwin", {.script = "command_follow.script", .env = {{"ORV_HOVER", "1"}}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(2s);

  orv::e2e::send_input(w.input, "cursor 200 300\nshot command-closed\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot command-closed.png saved"));
  orv::e2e::send_input(w.input, "key KeyD\n");
  ASSERT_TRUE(orv::e2e::printed(w, "ui: command opens in the right column at x 450"));

  orv::e2e::open_gate(w.gate, "appear");
  ASSERT_TRUE(orv::e2e::printed(w, "actors: player Rowan at"));
  std::this_thread::sleep_for(1s);
  // Follow on the Player page: (491, 228)-(599, 257) on the canvas, here at scale 1.
  orv::e2e::send_input(w.input, "cursor 545 242\npress left\nrelease left\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "cursor 300 140\nshot command-window\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot command-window.png saved"));
  orv::e2e::send_input(w.input, "press right\nrelease right\n");
  ASSERT_TRUE(orv::e2e::printed(w, "cmdwin: following 260: Following Rowan."));
  // The wiki look-up: N arms it, the hint names the player under the pointer, Escape ends it
  // (and opens no game menu).
  orv::e2e::send_input(w.input, "cursor 300 140\nkey KeyN\n");
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: look-up armed"));
  std::this_thread::sleep_for(600ms);
  orv::e2e::send_input(w.input, "shot look-up-hint\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot look-up-hint.png saved"));
  orv::e2e::keep_picture(w.shots / "look-up-hint.png", "look-up-hint.png");
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: look-up cancelled"));
  // Armed again over the window's Follow button: the click opens a guide of the window.
  orv::e2e::send_input(w.input, "cursor 545 242\nkey KeyN\n");
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: look-up armed"));
  orv::e2e::send_input(w.input, "press left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, R"(wiki: Guide("guide-command-window.html)"));
  // The Tools page's Look up button arms it; pressed while armed, the click is the look-up's like
  // any other and opens the button's own guide, which ends it. Wiki opens the front page.
  const auto times = [&](const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = w.client.log.find(needle); at != std::string::npos; at = w.client.log.find(needle, at + 1)) ++n;
    return n;
  };
  const auto once_more = [&](const std::string& needle) { return orv::e2e::printed_times(w, needle, times(needle) + 1); };
  orv::e2e::send_input(w.input, "cursor 600 44\npress left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "cmdwin: tab Tools"));
  orv::e2e::send_input(w.input, "cursor 573 77\npress left\nrelease left\n");
  ASSERT_TRUE(once_more("wiki: look-up armed"));
  std::this_thread::sleep_for(300ms);
  const std::size_t offs = times("wiki: look-up off");
  orv::e2e::send_input(w.input, "press left\nrelease left\n");
  ASSERT_TRUE(once_more(R"(wiki: Guide("guide-command-window.html#wiki-and-look-up"))"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(times("wiki: look-up off"), offs) << "the look-up took the press, not the button";
  orv::e2e::send_input(w.input, "cursor 517 77\npress left\nrelease left\n");
  ASSERT_TRUE(once_more("wiki: Home -> "));
  orv::e2e::send_input(w.input, "cursor 300 140\nkey KeyN\n");
  ASSERT_TRUE(once_more("wiki: look-up armed")) << "the guide had ended it";
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(once_more("wiki: look-up cancelled"));

  orv::e2e::open_gate(w.gate, "walk");
  std::vector<std::pair<int, int>> walked;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  const auto beside = [](const std::pair<int, int>& t) { return std::abs(t.first - 134) <= 1 && std::abs(t.second - 121) <= 1; };
  while (std::chrono::steady_clock::now() < deadline) {
    walked = hero_walk(w.record);
    if (!walked.empty() && beside(walked.back())) break;
    w.client.wait_line("\x01never", 1s);  // keeps reading the client's output meanwhile
  }
  (void)orv::e2e::stop_world(w);

  ASSERT_GE(walked.size(), 4u) << w.client.log;
  EXPECT_TRUE(beside(walked.back())) << walked.back().first << "," << walked.back().second << "\n" << w.client.log;
  for (const auto& t : walked) EXPECT_NE(t, (std::pair<int, int>{134, 121})) << "never onto the followed player";
  EXPECT_EQ(w.client.log.find("cmdwin: follow ends"), std::string::npos) << w.client.log;

  const auto closed = orv::e2e::read_picture(w.shots / "command-closed.png");
  const auto open = orv::e2e::read_picture(w.shots / "command-window.png");
  ASSERT_TRUE(closed && open);
  orv::e2e::keep_picture(w.shots / "command-window.png", "command-window.png");
  ASSERT_EQ(open->width, 640u);
  // The window fills the right column down to the bar; the world to its left stays as it was.
  EXPECT_GT(orv::e2e::changed_pixels(*closed, *open, 450, 0, 640, 429), 190 * 429 * 3 / 4);
  EXPECT_LT(orv::e2e::changed_pixels(*closed, *open, 20, 150, 60, 190), 40 * 40 / 4);
  fs::remove_all(w.home);
}

}  // namespace command_window_e2e
