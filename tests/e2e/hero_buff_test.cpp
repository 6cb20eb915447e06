// A buff on the real program: the server turns effect 55 on for the hero, and the hero's model
// turns green. A picture before the packet and one after must differ where the hero stands: the
// model loses most of its red.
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

namespace hero_buff_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(HeroBuffShows, TheHeroUnderEffect55TurnsGreen) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "hero-buff", {.script = "hero_buff.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(3s);  // the hero fades in and the camera settles over it

  ASSERT_TRUE(orv::e2e::take_shot(w, "hero-buff-before"));

  orv::e2e::open_gate(w.gate, "seen");
  if (!w.client.wait_line("effects: buff 55 on for 512") || !w.client.wait_line("effects: tint [0.3, 1, 0.5] on")) {
    (void)orv::e2e::stop_world(w);
    FAIL() << "the buff was not taken up\n" << w.client.log;
  }
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "hero-buff"));

  const auto before = orv::e2e::read_picture(w.shots / "hero-buff-before.png");
  const auto after = orv::e2e::read_picture(w.shots / "hero-buff.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Around the hero in the middle of the view: pixels that lost much red but kept their green
  // (the tint multiplies red by 0.3 and green by 1; the ground never changes so).
  int greener = 0;
  for (std::uint32_t y = after->height / 4; y < after->height * 3 / 4; ++y) {
    for (std::uint32_t x = after->width / 4; x < after->width * 3 / 4; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * after->width + x) * 4;
      const int red_lost = int(before->pixels[at]) - int(after->pixels[at]);
      const int green_lost = int(before->pixels[at + 1]) - int(after->pixels[at + 1]);
      if (red_lost > 30 && green_lost < 10) ++greener;
    }
  }
  EXPECT_GT(greener, 200) << "the hero's tint does not show";
  orv::e2e::keep_picture(w.shots / "hero-buff.png", "hero-buff.png");
  orv::e2e::keep_picture(w.shots / "hero-buff-before.png", "hero-buff-before.png");

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace hero_buff_e2e
