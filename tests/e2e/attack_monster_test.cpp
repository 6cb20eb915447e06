// A monster attacked on the real program until it falls: the test server puts a monster beside
// the hero, the player clicks it through the engine's input file and holds the button, and the
// server answers three attacks with hits and then kills the monster. The recorded packets show
// the attacks with their bytes; after the death no more go out.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The game-server packets the client sent that start with `prefix` (hex, lower case).
std::size_t recorded_attacks(const fs::path& file, const std::string& prefix) {
  return orv::e2e::recorded_game_packets(file, prefix).size();
}

}  // namespace

TEST(AttackMonster, TheHeroSwingsUntilTheServerReportsTheDeath) {
  orv::e2e::ScriptedWorld w;
  // The hovered actor is the one drawn nearest the window's centre.
  ASSERT_TRUE(orv::e2e::start_world(
      w, "attack", {.script = "attack_monster.script", .env = {{"ORV_HOVER", "1"}}, .shots = false}));
  // Clicks reach the world once the loading screen is gone; the button stays held, so the hero
  // keeps swinging.
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));
  orv::e2e::send_input(w.input, "cursor 320 240\npress left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: click at screen 320,240"));
  orv::e2e::open_gate(w.gate, "clicked");
  ASSERT_TRUE(orv::e2e::printed(w, "combat: hit 257 for 40"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: 257 dies"));

  // Three attacks answered, perhaps one more paced out before the death arrived; none after it.
  const std::string attack = "c1071101017803";
  std::this_thread::sleep_for(1s);
  const std::size_t at_death = recorded_attacks(w.record, attack);
  EXPECT_GE(at_death, 3u) << w.client.log;
  EXPECT_LE(at_death, 6u);
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(recorded_attacks(w.record, attack), at_death) << "attacks went on after the death";

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}
