// The Night Raven's Target order on the real program: the test server puts the raven in the
// hero's left hand and a monster beside the hero; the player picks the order with Shift and 4 and
// right-clicks the monster, and the server receives the order with the monster's index (C1 07 A7
// 00 03 01 01), again on a second click, while the hero does not attack it.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace raven_target_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::size_t recorded(const fs::path& file, const std::string& prefix) {
  return orv::e2e::recorded_game_packets(file, prefix).size();
}

TEST(RavenTarget, ShiftFourThenARightClickSendsTheMonsterUnderThePointer) {
  orv::e2e::ScriptedWorld w;
  // The hovered actor is the one drawn nearest the window's centre: the monster beside the hero.
  ASSERT_TRUE(orv::e2e::start_world(
      w, "raven", {.script = "raven_target.script", .env = {{"ORV_HOVER", "1"}}, .shots = false}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));
  ASSERT_TRUE(orv::e2e::printed(w, "pet: asking for (0, 0, 1)")) << "the worn raven is seen";
  std::this_thread::sleep_for(1s);

  orv::e2e::send_input(w.input, "press ShiftLeft\nkey Digit4\n");
  ASSERT_TRUE(orv::e2e::printed(w, "pet: command 3 picked"));
  orv::e2e::send_input(w.input, "release ShiftLeft\n");
  std::this_thread::sleep_for(1s);

  const std::string order = "c107a700030101";
  for (int click = 1; click <= 2; ++click) {
    orv::e2e::send_input(w.input, "cursor 320 240\npress right\n");
    ASSERT_TRUE(orv::e2e::printed(w, "pet: command 3 sent, target 257"));
    orv::e2e::send_input(w.input, "release right\n");
    for (int i = 0; i < 60 && recorded(w.record, order) < static_cast<std::size_t>(click); ++i)
      w.client.wait_line("\x01never", 1s);
  }
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c107a7"), (std::vector<std::string>{order, order}))
      << w.client.log;
  EXPECT_EQ(recorded(w.record, "c10711"), 0u) << "the click is the raven's, not an attack";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace raven_target_e2e
