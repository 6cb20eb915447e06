// The skill list window on the real program at 1024 x 768: the server teaches two skills, the
// player clicks the current-skill box through the engine's input file, and the list opens with
// one entry per skill above the box. The picture of that frame, drawn with the demo's interface
// pictures, is checked where the entries stand; ORV_E2E_SHOTS (a folder) keeps a copy as
// skill-list.png. The helper's settings window is open beside it with the current skill as its
// basic skill: the bar's box and the window cut the same cell of the sheet.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace skill_list_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using orv::e2e::send_input;

struct Rgb {
  int r = 0, g = 0, b = 0;
};


TEST(SkillList, TheBoxClickOpensTheListWithTwoEntriesAboveTheBox) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "skill-list", {.script = "skill_list.script",
                                                       .env = {{"ORV_OPEN", "helper"}},
                                                       .size = "1024x768",
                                                       .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "skills: current 17"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings from the server: hunt 6 pick 8 skills [17, 0, 0]"));

  // The box is canvas 386..418 x 431..469, at 1.6 pixels a unit.
  send_input(w.input, "cursor 643 720\npress left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: list open, 2 skills, phone false"));
  // The pointer moves off the box, so its icon shows whole.
  send_input(w.input, "release left\ncursor 100 300\n");
  std::this_thread::sleep_for(500ms);
  send_input(w.input, "shot skill-list\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot skill-list.png saved"));
  orv::e2e::keep_picture(w.shots / "skill-list.png", "skill-list.png");

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));

  const auto image = orv::e2e::read_picture(w.shots / "skill-list.png");
  ASSERT_TRUE(image) << "the picture cannot be read";
  const engine::ImageData& picture = *image;
  ASSERT_EQ(picture.width, 1024u);
  ASSERT_EQ(picture.height, 768u);
  const auto at = [&](int x, int y) {
    const std::uint8_t* px = &picture.pixels[(static_cast<std::uint32_t>(y) * picture.width + static_cast<std::uint32_t>(x)) * 4];
    return Rgb{px[0], px[1], px[2]};
  };
  const auto gold = [](Rgb c) { return c.r > 170 && c.g > 130 && c.b < 190 && c.r > c.b + 40; };
  // A one-pixel line may land on either pixel next to its exact place.
  const auto gold_near = [&](float cx, float cy) {
    const int x = static_cast<int>(cx * 1.6f), y = static_cast<int>(cy * 1.6f);
    for (int dx = -1; dx <= 1; ++dx)
      if (gold(at(x + dx, y))) return true;
    return false;
  };
  // Skill 17 (the current skill) above the box at x 385, skill 13 left of it at 353: each its icon
  // from the sheet (17's an orb, 13's a ring round a darker middle) in its frame, 17's frame lit
  // and 13's not.
  const auto light = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 180; };
  EXPECT_TRUE(gold(at(static_cast<int>(401.0f * 1.6f), static_cast<int>(410.0f * 1.6f)))) << "skill 17's icon";
  const Rgb ring = at(static_cast<int>(374.0f * 1.6f), static_cast<int>(410.0f * 1.6f));
  const Rgb middle = at(static_cast<int>(369.0f * 1.6f), static_cast<int>(410.0f * 1.6f));
  EXPECT_TRUE(light(ring)) << "skill 13's icon, its ring";
  EXPECT_GT(ring.r, middle.r + 60) << "skill 13's icon, its middle";
  EXPECT_TRUE(gold_near(386.5f, 420)) << "the current skill's entry is not lit";
  EXPECT_FALSE(gold_near(354.5f, 420)) << "another entry is lit";

  // Skill 17 in the current-skill box (canvas 392, 437) and as the helper window's basic skill (the
  // window at 450, the icon at 450 + 27, 200): both 20 x 28 units, both the orb of its cell, pixel
  // for pixel alike but for the sub-pixel place (the box lies 0.2 pixel lower in the picture).
  const auto icon_difference = [&](float ax, float ay, float bx, float by) {
    long total = 0, n = 0;
    for (int dy = 3; dy < 42; ++dy)
      for (int dx = 3; dx < 29; ++dx) {
        const Rgb a = at(static_cast<int>(ax * 1.6f) + dx, static_cast<int>(ay * 1.6f) + dy);
        const Rgb b = at(static_cast<int>(bx * 1.6f) + dx, static_cast<int>(by * 1.6f) + dy);
        total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        ++n;
      }
    return static_cast<double>(total) / static_cast<double>(3 * n);
  };
  EXPECT_TRUE(gold(at(static_cast<int>(402.0f * 1.6f), static_cast<int>(451.0f * 1.6f)))) << "skill 17's icon in the box";
  EXPECT_TRUE(gold(at(static_cast<int>(487.0f * 1.6f), static_cast<int>(214.0f * 1.6f)))) << "skill 17's icon in the helper window";
  EXPECT_LT(icon_difference(392, 437, 477, 200), 12.0) << "the box and the helper window cut skill 17 apart";
  fs::remove_all(w.home);
}

}  // namespace skill_list_e2e
