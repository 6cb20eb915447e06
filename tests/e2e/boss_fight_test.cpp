// The Xelvorn fight on the real program: the boss stands beside the hero with his glowing staff
// (his twin shadows in their auras nearby),
// casts his magic shield and wears the chrome shell, then falls, bursts, breaks apart and leaves
// his ghost drawn dark. Pictures of each stage must differ from the one before the shield where
// the effects are.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace boss_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(BossFight, XelvornsShellDeathAndGhostShow) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "boss"));
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "boss_fight.script"}));
  if (!w.client.wait_line("world: loading screen lifted") || !w.client.wait_line("actors: monster 275 (257)")) {
    (void)orv::e2e::stop_world(w);
    FAIL() << w.client.log;
  }
  ASSERT_TRUE(orv::e2e::printed_times(w, "moves on its own", 2)) << "both twins";
  std::this_thread::sleep_for(3s);  // they fade in and the camera settles over the hero
  ASSERT_TRUE(orv::e2e::take_shot(w, "boss-before"));

  orv::e2e::open_gate(w.gate, "shield");
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Xelvorn 275 immune to magic, outline on"));
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Xelvorn 275 shield shell over 7 meshes"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "boss-shell"));

  orv::e2e::open_gate(w.gate, "dies");
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Xelvorn 275 immunity over, outline off"));
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Xelvorn dies, his staff gone"));
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Xelvorn bursts at die frame"));
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Xelvorn breaks apart at die frame"));
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Xelvorn's ghost drawn dark over 2 meshes, a black core inside"));
  std::this_thread::sleep_for(500ms);  // the ghost stands among his pieces
  ASSERT_TRUE(orv::e2e::take_shot(w, "boss-ghost"));

  const auto before = orv::e2e::read_picture(w.shots / "boss-before.png");
  const auto shell = orv::e2e::read_picture(w.shots / "boss-shell.png");
  const auto ghost = orv::e2e::read_picture(w.shots / "boss-ghost.png");
  ASSERT_TRUE(before && shell && ghost) << "a picture cannot be read";
  // The chrome shell is added over him in blue while his magic shield holds.
  const int bluer = orv::e2e::count_changed_pixels(*before, *shell, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[2]) - int(was[2]) > 30;
  });
  EXPECT_GT(bluer, 300) << "the shell does not show";
  // His ghost darkens what lies behind it where he stood.
  const int darker = orv::e2e::count_changed_pixels(*before, *ghost, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(was[0]) + int(was[1]) + int(was[2]) - (int(is[0]) + int(is[1]) + int(is[2])) > 90;
  });
  EXPECT_GT(darker, 300) << "the ghost does not show";
  for (const char* name : {"boss-before.png", "boss-shell.png", "boss-ghost.png"}) {
    orv::e2e::keep_picture(w.shots / name, name);
  }

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace boss_e2e
