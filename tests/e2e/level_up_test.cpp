// A level-up on the real program: the server grants the hero levels, and a pillar of warm flares
// rises from the hero. A picture taken before and one while the pillar stands must differ around
// the hero, brighter than the ground and the hero's idle motion ever make it.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace level_up_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(LevelUpShows, AFlarePillarRisesFromTheHero) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "level-up", {.script = "level_up.script", .interface_art = true}));
  if (!orv::e2e::enter_world(w)) {
    (void)orv::e2e::stop_world(w);
    FAIL() << w.client.log;
  }
  // The world entry comes before the hero's entity: its arrival circles still open under the hero.
  EXPECT_TRUE(w.client.wait_line("effects: arrival circle at (128, 120) (login)", 30s)) << w.client.log;
  // The circles are gone and the hero has faded in.
  std::this_thread::sleep_for(3s);

  ASSERT_TRUE(orv::e2e::take_shot(w, "level-up-before"));

  orv::e2e::open_gate(w.gate, "seen");
  const bool burst = w.client.wait_line("effects: level burst 11");
  if (!burst) {
    (void)orv::e2e::stop_world(w);
    FAIL() << "no burst for level 11\n" << w.client.log;
  }
  std::this_thread::sleep_for(400ms);  // the flares rise around the hero
  ASSERT_TRUE(orv::e2e::take_shot(w, "level-up"));
  // Levels 12 and 13 came in one go: their bursts follow 10 ticks apart.
  EXPECT_TRUE(w.client.wait_line("effects: level burst 13")) << w.client.log;

  const auto before = orv::e2e::read_picture(w.shots / "level-up-before.png");
  const auto after = orv::e2e::read_picture(w.shots / "level-up.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Around the hero in the middle of the view: pixels the flares brightened in all three channels
  // (the flares are warm white; the green ground and the idle hero never brighten that much).
  const int brighter = orv::e2e::count_changed_pixels(*before, *after, [](const std::uint8_t* was, const std::uint8_t* is) {
    for (int c = 0; c < 3; ++c) {
      if (int(is[c]) - int(was[c]) <= 40) return false;
    }
    return true;
  });
  EXPECT_GT(brighter, 300) << "the level-up burst does not show";
  orv::e2e::keep_picture(w.shots / "level-up.png", "level-up.png");

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace level_up_e2e
