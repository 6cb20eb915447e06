// Effects on the real program: another player casts a skill at a monster beside the hero (the
// server's C3 19 skill use) and the monster swings at the hero, hits it and casts at it. A picture
// taken before the packets and one while they keep coming must differ around where they stand:
// the spark line, the blood and the energy ball, drawn brighter than the ground.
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

namespace effects_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(EffectsShow, AnotherPlayersCastAndAMonstersAttack) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "effects", {.script = "effects.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));
  ASSERT_TRUE(orv::e2e::printed(w, "Rowan"));
  std::this_thread::sleep_for(3s);  // both fade in and the camera settles over the hero

  ASSERT_TRUE(orv::e2e::take_shot(w, "effects-before"));

  orv::e2e::open_gate(w.gate, "seen");
  ASSERT_TRUE(orv::e2e::printed(w, "effects: Rowan's 12 born"));
  ASSERT_TRUE(orv::e2e::printed(w, "casts an energy ball"));
  std::this_thread::sleep_for(500ms);  // the casts keep coming: the sparks stay in the air
  ASSERT_TRUE(orv::e2e::take_shot(w, "effects"));

  const auto before = orv::e2e::read_picture(w.shots / "effects-before.png");
  const auto after = orv::e2e::read_picture(w.shots / "effects.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Around the hero, the monster west of it and Rowan east of it: pixels the effects turned blue
  // (the spark line's sparks are blue-white; the green ground, the bodies and their idle motion
  // never gain that much blue).
  const int bluer = orv::e2e::count_changed_pixels(*before, *after, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[2]) - int(was[2]) > 60;
  });
  EXPECT_GT(bluer, 500) << "the effects do not show";
  orv::e2e::keep_picture(w.shots / "effects.png", "effects.png");
  orv::e2e::keep_picture(w.shots / "effects-before.png", "effects-before.png");

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace effects_e2e
