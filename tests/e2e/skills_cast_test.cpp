// The skills on the real program at 1024 x 768, with input through the engine's input file: the
// test server teaches skills 1 and 3 and keeps skill 1 on key 1; the player drags skill 3 from the
// skill list onto key 2, and the key configuration goes to the server at once; key 1 then picks
// skill 1 and the right button casts it on the monster beside the hero; key 2 and the right button
// cast skill 3. The server receives exactly those two casts, and the picture taken right after the
// first shows skill 1's slot shaded by its cooldown. Then the line drops: with the disconnection
// box up, the player moves skill 3 to key 3, which cannot go out; Refresh, the server list, the
// password and the character lead to the next login, where the change goes to the server. The
// icons are drawn from the demo's sheets.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace skills_cast_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr float kScale = 1.6f;  // the 640 x 480 canvas in a 1024 x 768 window

using Rgb = std::array<int, 3>;

Rgb at_canvas(const engine::ImageData& picture, float u, float v) {
  const auto x = static_cast<std::uint32_t>(u * kScale), y = static_cast<std::uint32_t>(v * kScale);
  const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
  return {px[0], px[1], px[2]};
}

int distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

int sum(const Rgb& c) { return c[0] + c[1] + c[2]; }

// Pixels of the canvas rectangle whose every channel is above `floor`.
int light_pixels(const engine::ImageData& picture, float u0, float v0, float u1, float v1, int floor) {
  int n = 0;
  for (auto y = static_cast<std::uint32_t>(v0 * kScale); y < static_cast<std::uint32_t>(v1 * kScale); ++y)
    for (auto x = static_cast<std::uint32_t>(u0 * kScale); x < static_cast<std::uint32_t>(u1 * kScale); ++x) {
      const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
      if (px[0] > floor && px[1] > floor && px[2] > floor) ++n;
    }
  return n;
}

using orv::e2e::send_input;

std::vector<std::string> recorded(const fs::path& file, const std::string& prefix) {
  return orv::e2e::recorded_game_packets(file, prefix);
}

// A window point of a canvas point.
std::string at(float u, float v) {
  return "cursor " + std::to_string(static_cast<int>(u * kScale)) + " " + std::to_string(static_cast<int>(v * kScale)) + "\n";
}

TEST(Skills, TaughtSkillsGoOnTheBarAndAreCastOnAMonsterWithTheirKeysAndTheRightButton) {
  orv::e2e::ScriptedWorld w;
  // The hovered actor is the one drawn nearest the window's centre: the monster beside the hero.
  ASSERT_TRUE(orv::e2e::start_world(
      w, "skills", {.script = "skills_cast.script", .env = {{"ORV_HOVER", "1"}}, .size = "1024x768", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::printed(w, "skills: current 3"));
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));
  std::this_thread::sleep_for(2s);

  // The current-skill box opens the list: skill 1 above the box at 385, skill 3 left of it at 353.
  send_input(w.input, at(402, 450) + "press left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: list open, 2 skills"));
  send_input(w.input, "release left\n");
  std::this_thread::sleep_for(1s);
  // Skill 3 dragged from its entry onto the second slot (key 2); the press on the entry picks it
  // and closes the list, and the drag goes on.
  send_input(w.input, at(369, 409) + "press left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: finger on Listed(3)"));
  send_input(w.input, at(340, 420));
  ASSERT_TRUE(orv::e2e::printed(w, "skills: drag began on Listed(3)"));
  send_input(w.input, at(270, 450));
  ASSERT_TRUE(orv::e2e::printed(w, "skills: ghost at 408,"));
  send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: bound Fixture Flame to slot 2"));
  // The key configuration goes out at once: key 0 empty, key 1 skill 1, key 2 skill 3, the rest
  // empty, the auto-attack option off as the server had it, and 'M' with the main skill 3.
  const std::string keys = "c125f330ffff00010003" + std::string(28, 'f') + "02" + std::string(18, '0') + "4d0003";
  for (int i = 0; i < 60 && recorded(w.record, "c125f330").empty(); ++i) w.client.wait_line("\x01never", 1s);
  EXPECT_EQ(recorded(w.record, "c125f330"), std::vector<std::string>{keys}) << w.client.log;
  std::this_thread::sleep_for(1s);

  // Key 1 picks skill 1; the right button over the monster casts it, and a picture is taken.
  send_input(w.input, "key Digit1\n");
  std::this_thread::sleep_for(1s);
  send_input(w.input, "cursor 512 384\npress right\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: cast 1 action"));
  send_input(w.input, "release right\nshot skills-cast\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot skills-cast.png saved"));

  // Key 2 picks skill 3, and the right button casts it too.
  send_input(w.input, "key Digit2\n");
  std::this_thread::sleep_for(1s);
  send_input(w.input, "press right\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: cast 3 action"));
  send_input(w.input, "release right\n");
  for (int i = 0; i < 60 && recorded(w.record, "c30719").size() < 2; ++i) w.client.wait_line("\x01never", 1s);
  std::this_thread::sleep_for(2s);  // nothing more follows
  // Exactly the two casts: skill-on-target, the skill and the target high byte first.
  EXPECT_EQ(recorded(w.record, "c30719"), (std::vector<std::string>{"c3071900010101", "c3071900030101"})) << w.client.log;

  // The line drops and the disconnection box comes up; the next session will not drop.
  const std::size_t configs_before = recorded(w.record, "c125f330").size();
  orv::e2e::open_gate(w.gate, "offline");
  ASSERT_TRUE(orv::e2e::printed(w, "hud: connection lost"));
  fs::remove(w.gate / "offline");
  // Offline, skill 3 moves from key 2 to key 3 on the bar; the change cannot go out.
  send_input(w.input, at(270, 450) + "press left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: finger on Slot(1)"));
  send_input(w.input, at(288, 452));
  ASSERT_TRUE(orv::e2e::printed(w, "skills: drag began on Slot(1)"));
  send_input(w.input, at(302, 450));
  send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: slot 2 moved to 3"));  // the save timer tries in the same frame
  // Refresh (Enter answers the box), the server list (Enter), the password, the character (Enter).
  const auto wait_after = [&](const std::string& needle, std::size_t from) {
    for (int i = 0; i < 240 && w.client.log.find(needle, from) == std::string::npos; ++i) w.client.wait_line("\x01never", 1s);
    return w.client.log.find(needle, from) != std::string::npos;
  };
  send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: back to the server list"));
  std::this_thread::sleep_for(3s);  // the fresh session connects
  send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: Enter on the server list"));
  std::this_thread::sleep_for(2s);
  // A test run keeps no account name: both fields are typed.
  send_input(w.input, "type tester\nkey Enter\ntype secret\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: select stage, camera"));
  std::this_thread::sleep_for(2s);
  const std::size_t before_entry = w.client.log.size();
  send_input(w.input, "key Enter\n");
  ASSERT_TRUE(wait_after("world: loading screen lifted", before_entry)) << w.client.log;
  // The server's copy arrives as before; the change made offline replaces it and goes out: key 1
  // skill 1, key 2 empty, key 3 skill 3.
  for (int i = 0; i < 120 && recorded(w.record, "c125f330").size() <= configs_before; ++i)
    w.client.wait_line("\x01never", 1s);
  const auto configs = recorded(w.record, "c125f330");
  ASSERT_GT(configs.size(), configs_before) << w.client.log;
  EXPECT_EQ(configs.back().substr(0, 24), "c125f330ffff0001ffff0003") << configs.back();

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));

  const auto image = orv::e2e::read_picture(w.shots / "skills-cast.png");
  ASSERT_TRUE(image) << "the picture cannot be read";
  const engine::ImageData& picture = *image;
  ASSERT_EQ(picture.width, 1024u);
  ASSERT_EQ(picture.height, 768u);
  orv::e2e::keep_picture(w.shots / "skills-cast.png", "skill-bar.png");

  // Key 2's icon (skill 3, not cooling) covers (260, 437)-(280, 465): its cell of the demo's sheet,
  // a ring round a darker middle, one shade across a row of it; the slot just left and right of it
  // is another picture; its key digit over the bottom right.
  const Rgb middle = at_canvas(picture, 270.0f, 451.0f);
  EXPECT_LT(distance(at_canvas(picture, 262.5f, 440.0f), at_canvas(picture, 278.0f, 440.0f)), 30) << "a row of the cell";
  for (auto [u, v] : {std::pair{256.0f, 451.0f}, {283.0f, 451.0f}})
    EXPECT_GT(distance(at_canvas(picture, u, v), middle), 30) << "outside the cell at " << u << "," << v;
  EXPECT_GT(light_pixels(picture, 273.0f, 449.0f, 277.0f, 453.0f, 180), 2) << "the icon's ring";
  EXPECT_LT(sum(middle), 3 * 180) << "the ring's middle";
  EXPECT_GT(light_pixels(picture, 275.8f, 457.0f, 284.2f, 468.2f, 180), 2) << "key digit 2";
  // Key 1's icon (skill 1, cast a moment ago, 3 s cooldown) lies under its shade: darker than
  // key 2's at the same place of the cell, at its top and at its bottom.
  for (const float v : {441.0f, 462.0f}) {
    const Rgb cooling = at_canvas(picture, 230.5f, v), free = at_canvas(picture, 262.5f, v);
    EXPECT_LT(sum(cooling) * 10, sum(free) * 8) << "key 1's shade at " << v;
  }
  fs::remove_all(w.home);
}

}  // namespace skills_cast_e2e
