// The main bar on the real program, drawn with the demo's interface pictures: the life and mana
// orbs follow the figures the server sends. A picture with full figures and one after life fell
// to a quarter and mana to a quarter: the orbs' own colours fill their rectangles in the first and
// about a quarter of them in the second.
// Also the pictures of the HUD in the world at two window sizes (kept with ORV_E2E_SHOTS); the
// wide one with the scripted pointer of an off-screen run, drawn in and hovering a bar button.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace hud_bars_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The share of a canvas rectangle's pixels (the window `scale` times canvas units, the canvas at
// the top left) for which `is` holds.
double share(const engine::ImageData& picture, float scale, float x0, float y0, float x1, float y1,
             const std::function<bool(const std::uint8_t*)>& is) {
  int hits = 0, all = 0;
  for (auto y = std::uint32_t(y0 * scale) + 1; y + 1 < std::uint32_t(y1 * scale); ++y) {
    for (auto x = std::uint32_t(x0 * scale) + 1; x + 1 < std::uint32_t(x1 * scale); ++x) {
      ++all;
      if (is(&picture.pixels[(std::size_t(y) * picture.width + x) * 4])) ++hits;
    }
  }
  return all == 0 ? 0.0 : double(hits) / all;
}

bool reddish(const std::uint8_t* p) { return p[0] > 60 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
bool bluish(const std::uint8_t* p) { return p[2] > 60 && p[2] > 2 * p[0] && p[2] > p[1] + p[1] / 2; }

class HudBars : public testing::Test {
 protected:
  void start(const std::string& size, std::vector<engine::os::EnvVar> env = {}) {
    ASSERT_TRUE(orv::e2e::start_world(run, "hud-bars",
                                      {.script = "hud_bars.script", .env = std::move(env), .size = size, .interface_art = true}));
    ASSERT_TRUE(orv::e2e::enter_world(run));
    std::this_thread::sleep_for(3s);  // the arrival's circles are gone
  }
  std::optional<engine::ImageData> shot(const std::string& name) {
    if (!orv::e2e::take_shot(run, name)) return std::nullopt;
    return orv::e2e::read_picture(run.shots / (name + ".png"));
  }
  void TearDown() override {
    if (run.child) EXPECT_TRUE(orv::e2e::stops_cleanly(run));
    fs::remove_all(run.home);
  }
  orv::e2e::ScriptedWorld run;
};

TEST_F(HudBars, OrbsFollowTheLifeAndManaTheServerSends) {
  start("1024x768");  // the canvas at scale 1.6
  const auto full = shot("hud-full");
  ASSERT_TRUE(full) << run.client.log;
  ASSERT_EQ(full->width, 1024u);
  orv::e2e::open_gate(run.gate, "hurt");
  std::this_thread::sleep_for(2s);
  const auto low = shot("hud-low");
  ASSERT_TRUE(low) << run.client.log;

  // The orbs' left parts, clear of the digits drawn over their middles.
  const double life_full = share(*full, 1.6f, 159, 432, 169, 471, reddish);
  const double life_low = share(*low, 1.6f, 159, 432, 169, 471, reddish);
  const double mana_full = share(*full, 1.6f, 438, 432, 452, 471, bluish);
  const double mana_low = share(*low, 1.6f, 438, 432, 452, 471, bluish);
  EXPECT_GT(life_full, 0.9) << "the life orb is not full";
  EXPECT_GT(mana_full, 0.9) << "the mana orb is not full";
  EXPECT_NEAR(life_low, 0.25, 0.06) << "the life orb does not show a quarter";
  EXPECT_NEAR(mana_low, 0.25, 0.06) << "the mana orb does not show a quarter";
  // The quarter left is the orb's lower part: its top rows no longer show the orb's colour.
  EXPECT_LT(share(*low, 1.6f, 159, 432, 169, 450, reddish), 0.02);
  orv::e2e::keep_picture(run.shots / "hud-full.png", "hud-bars-1024.png");
  orv::e2e::keep_picture(run.shots / "hud-low.png", "hud-1024-low.png");
}

// The window pixel of a canvas point in the 1920 x 1080 window.
std::pair<std::uint32_t, std::uint32_t> wide_pixel(float x, float y) {
  return {static_cast<std::uint32_t>(240.0f + x * 2.25f), static_cast<std::uint32_t>(y * 2.25f)};
}

// With the scripted pointer over the Inventory button from the start, the picture shows the
// pointer's own picture at that point and the button lit as hovered beside its unlit neighbour.
TEST_F(HudBars, TheBarSpansAWideWindow) {
  start("1920x1080", {{"ORV_INPUT", "0 move 555,435"}});  // scale 2.25, the canvas centred with 240 pixels each side
  const auto picture = shot("hud-wide");
  ASSERT_TRUE(picture) << run.client.log;
  ASSERT_EQ(picture->width, 1920u);
  // The life orb at canvas (158, 432)-(203, 471), shifted by the side margin.
  int red = 0, all = 0;
  for (std::uint32_t y = 432 * 9 / 4 + 2; y < 471 * 9 / 4 - 2; ++y) {
    for (std::uint32_t x = 240 + 159 * 9 / 4; x < 240 + 169 * 9 / 4; ++x) {
      ++all;
      red += reddish(&picture->pixels[(std::size_t(y) * picture->width + x) * 4]);
    }
  }
  EXPECT_GT(red, all * 9 / 10) << "the life orb is not where the bar stands";

  // The fixtures' pointer: a white arrow with a black rim, its tip (the hot spot) on the point.
  const auto white_in = [&](std::uint32_t x0, std::uint32_t y0) {
    int n = 0;
    for (std::uint32_t y = y0; y < y0 + 24; ++y)
      for (std::uint32_t x = x0; x < x0 + 12; ++x) {
        const std::uint8_t* p = &picture->pixels[(std::size_t(y) * picture->width + x) * 4];
        n += p[0] > 230 && p[1] > 230 && p[2] > 230;
      }
    return n;
  };
  const auto [tip_x, tip_y] = wide_pixel(555, 435);
  EXPECT_GT(white_in(tip_x, tip_y), 60) << "no pointer picture at the scripted pointer";
  const auto [friend_x, friend_y] = wide_pixel(585, 435);
  EXPECT_EQ(white_in(friend_x, friend_y), 0);
  // The buttons' upper right corners, clear of the pointer and the pictures' signs.
  const auto at = [&](float x, float y) {
    const auto [px, py] = wide_pixel(x, y);
    return &picture->pixels[(std::size_t(py) * picture->width + px) * 4];
  };
  const std::uint8_t* hovered = at(575, 433);
  const std::uint8_t* unlit = at(605, 433);
  EXPECT_GT(int(hovered[0]), int(unlit[0]) + 15) << "the Inventory button does not show its hovered frame";
  EXPECT_TRUE(orv::e2e::printed(run, "hud: bar tip Inventory"));
  orv::e2e::keep_picture(run.shots / "hud-wide.png", "hud-bars-1920.png");
}

}  // namespace hud_bars_e2e
