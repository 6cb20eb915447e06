// A potion drunk with its key on the real program: the test server sends the hero's inventory
// with healing potions in bag slot 20 and the hero hurt; the player presses Q, and the server
// receives the use of slot 20 (C3 06 26 14 00 00) once.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace potion_key_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PotionKey, QDrinksTheHealingPotionTheServerPutInTheBag) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "potion", {.script = "potion_key.script", .shots = false}));
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: 20:"));
  std::this_thread::sleep_for(1s);  // the drink clocks start with the world

  const std::string use = "c30626140000";
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c30626").empty()) << "nothing drunk before the key";
  orv::e2e::send_input(w.input, "key KeyQ\n");
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: Q uses slot 20"));
  for (int i = 0; i < 60 && orv::e2e::recorded_game_packets(w.record, "c30626").empty(); ++i) w.client.wait_line("\x01never", 1s);
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c30626"), std::vector<std::string>{use}) << w.client.log;

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace potion_key_e2e
