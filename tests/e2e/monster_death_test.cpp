// A monster's death on the real program: an icy monster beside the hero falls and breaks apart
// into rocks, shards and cold smoke. A picture taken before the fall and one just after it must
// differ around where it stood: the smoke puffs, drawn bluish over the ground.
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

namespace death_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(MonsterDeath, AnIcyMonsterBreaksApartInColdSmoke) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "death"));
  // The fixtures have no body for the icy class 732: it wears the first beast's.
  fs::copy_file(w.data / "Monster" / "Monster01.bmd", w.data / "Monster" / "IceElemental.bmd");
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "monster_death.script", .interface_art = true}));
  if (!w.client.wait_line("world: loading screen lifted") || !w.client.wait_line("actors: monster 732 (257)")) {
    (void)orv::e2e::stop_world(w);
    FAIL() << w.client.log;
  }
  std::this_thread::sleep_for(3s);  // the monster fades in and the camera settles over the hero

  ASSERT_TRUE(orv::e2e::take_shot(w, "monster-death-before"));

  orv::e2e::open_gate(w.gate, "seen");
  ASSERT_TRUE(orv::e2e::printed(w, "effects: 257 (monster 732) breaks into 16 pieces (Ice"));
  std::this_thread::sleep_for(300ms);  // the smoke rises around where it stood
  ASSERT_TRUE(orv::e2e::take_shot(w, "monster-death"));

  const auto before = orv::e2e::read_picture(w.shots / "monster-death-before.png");
  const auto after = orv::e2e::read_picture(w.shots / "monster-death.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Pixels the cold smoke turned bluer (the green ground and the hero's idle motion never gain
  // that much blue).
  const int bluer = orv::e2e::count_changed_pixels(*before, *after, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[2]) - int(was[2]) > 40;
  });
  EXPECT_GT(bluer, 300) << "the death burst does not show";
  orv::e2e::keep_picture(w.shots / "monster-death.png", "monster-death.png");
  orv::e2e::keep_picture(w.shots / "monster-death-before.png", "monster-death-before.png");

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace death_e2e
