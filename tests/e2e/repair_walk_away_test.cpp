// Repair mode ends with the shop that gave it, on the real program: the player talks to the smith
// beside the hero (its shop opens beside the inventory), turns repair mode on with L and repairs
// the sword in bag slot 12 (C1 05 34 0C 00), then walks off: the shop closes with the talk's
// close packet (C1 03 31) and the bag it opened, and, the bag opened again, the next click on the
// sword picks it up instead of asking for a repair; putting it down in another cell sends its move. Over the
// sword, the labels of what a click does stand by the pointer.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace repair_walk_away_e2e {

using namespace std::chrono_literals;

// In the 640 x 480 window, the inventory's column starts at x 450 with its bag at (465, 200) in
// cells of 20; the sword (1 x 2) lies in the bag's first column.
constexpr const char* kSwordCell = "cursor 475 210\n";

std::string click(const char* at) { return std::string(at) + "press left\n"; }

bool recorded_soon(const orv::e2e::ScriptedWorld& w, const std::string& prefix) {
  for (int i = 0; i < 300; ++i) {
    if (!orv::e2e::recorded_game_packets(w.record, prefix).empty()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

TEST(RepairWalkAway, LeavingTheSmithEndsRepairModeAndTheNextClickPicksTheItemUp) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "repair-walk", {.script = "repair_walk_away.script"}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: 12:"));
  std::this_thread::sleep_for(3s);  // the arrival's circles fade

  // The smith stands one tile east of the hero, drawn just right of and below the middle of the
  // screen, where the pointer picks him. (Not the hover test switch: with it every click goes to
  // the actor nearest the middle, and the walk below would talk to him again.)
  orv::e2e::send_input(w.input, "cursor 358 262\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "press left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: shop of ")) << "the smith's shop";
  ASSERT_NE(w.client.log.find("(repairs)"), std::string::npos) << w.client.log;

  // Over the sword the labels of a click, "Move" and "Sell", stand by the pointer: above and left
  // of its tip, over the inventory's left edge (clear of the sword, which turns while hovered).
  orv::e2e::send_input(w.input, kSwordCell);
  ASSERT_TRUE(orv::e2e::take_shot(w, "labels-sword"));
  orv::e2e::send_input(w.input, "cursor 535 290\n");  // an empty cell of the bag
  ASSERT_TRUE(orv::e2e::take_shot(w, "labels-none"));
  const auto labelled = orv::e2e::read_picture(w.shots / "labels-sword.png");
  const auto plain = orv::e2e::read_picture(w.shots / "labels-none.png");
  ASSERT_TRUE(labelled && plain);
  orv::e2e::keep_picture(w.shots / "labels-sword.png", "labels-sword.png");
  EXPECT_GT(orv::e2e::changed_on_canvas(*plain, *labelled, 440, 184, 463, 207), 60) << "the labels' box by the pointer";
  EXPECT_LT(orv::e2e::changed_on_canvas(*plain, *labelled, 440, 212, 463, 238), 30) << "and nothing below it";
  // Left of the shop's column, where they hung before, only the idle figures may stir.
  EXPECT_LT(orv::e2e::changed_on_canvas(*plain, *labelled, 200, 204, 256, 234), 30) << "the labels hang far from the pointer";

  orv::e2e::send_input(w.input, "key KeyL\n");
  orv::e2e::send_input(w.input, click(kSwordCell));
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(recorded_soon(w, "c10534")) << w.client.log;
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10534"), std::vector<std::string>{"c105340c00"})
      << "the smith repairs slot 12";

  // A walk to the left of the screen: the shop closes as the hero sets off.
  orv::e2e::send_input(w.input, "cursor 120 300\npress left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "npc: walked away"));
  ASSERT_TRUE(orv::e2e::printed(w, "npc: the inventory closes with the window"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10331")) << "the talk's close packet";

  // The bag closed with the shop: V opens it again.
  orv::e2e::send_input(w.input, "key KeyV\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, click(kSwordCell));
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 12")) << "the click picks the sword up";
  orv::e2e::send_input(w.input, click("cursor 555 210\n"));  // four cells to the right
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(recorded_soon(w, "c30724000c")) << "the sword's move\n" << w.client.log;
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10534").size(), 1u) << "no second repair request";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace repair_walk_away_e2e
