// A party on the real program: the hero invites Rowan beside him, the server forms the party;
// the party list shows both cards, life bars stand over both heads and follow the server's health
// numbers, P opens the party window, and a party request from Rowan is asked and accepted.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace party_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels in the bright red of the life bars' steps (the party list's bars are a duller red).
int step_pixels(const engine::ImageData& image) {
  int n = 0;
  for (std::size_t at = 0; at + 3 < image.pixels.size(); at += 4)
    n += image.pixels[at] > 235 && image.pixels[at + 1] < 80 && image.pixels[at + 2] < 25;
  return n;
}

TEST(Party, AnInvitedPlayerJoinsAndTheListAndBarsFollowTheServer) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "party", {.script = "party.script", .env = {{"ORV_PARTY_INVITE", "1"}}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  orv::e2e::open_gate(w.gate, "appear");
  ASSERT_TRUE(orv::e2e::printed(w, "party: invite 260"));
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c105400104"));
  ASSERT_TRUE(orv::e2e::printed(w, "party: list 2 [Hero, Rowan]"));
  ASSERT_TRUE(orv::e2e::printed(w, "party: health [Hero=10, Rowan=5]"));
  ASSERT_TRUE(orv::e2e::printed(w, "party: list 2 cards [Hero, Rowan]"));
  ASSERT_TRUE(orv::e2e::printed(w, "party: list at 561,14 px, 1.00 px a unit"));
  std::this_thread::sleep_for(1s);
  // The pointer on Rowan's card (the second, 24 units below the first).
  orv::e2e::send_input(w.input, "cursor 600 45\n");
  ASSERT_TRUE(orv::e2e::printed(w, "party: list hover Rowan"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "party-five"));

  orv::e2e::open_gate(w.gate, "hurt");
  ASSERT_TRUE(orv::e2e::printed(w, "party: health [Hero=10, Rowan=3]"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "party-three"));

  orv::e2e::send_input(w.input, "cursor 300 300\nkey KeyP\n");
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c10342"));
  ASSERT_TRUE(orv::e2e::printed(w, "party: list at 371,14 px, 1.00 px a unit"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "party-window"));

  orv::e2e::open_gate(w.gate, "ask");
  ASSERT_TRUE(orv::e2e::printed(w, "party: join request from Rowan (260)"));
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "party: accept 260"));
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c10641010104"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));

  const auto five = orv::e2e::read_picture(w.shots / "party-five.png");
  const auto three = orv::e2e::read_picture(w.shots / "party-three.png");
  const auto window = orv::e2e::read_picture(w.shots / "party-window.png");
  ASSERT_TRUE(five && three && window);
  orv::e2e::keep_picture(w.shots / "party-three.png", "party-list.png");
  orv::e2e::keep_picture(w.shots / "party-window.png", "party-window.png");
  // Fifteen steps over the two heads, then thirteen: each step is 3 x 2 units.
  const int before = step_pixels(*five), after = step_pixels(*three);
  EXPECT_GE(before, 15 * 6) << before;
  EXPECT_NEAR(before - after, 2 * 6, 4) << before << " " << after;
  // The party window fills the right column.
  EXPECT_GT(orv::e2e::changed_pixels(*three, *window, 450, 0, 640, 429), 190 * 429 / 2);
  fs::remove_all(w.home);
}

}  // namespace party_e2e
