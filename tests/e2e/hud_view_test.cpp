// The HUD in play on the real program, at two window sizes: the main bar with its orbs part
// drained, a buff in the icon row, the target bar over a monster under the pointer and the
// sidebar's Hunting Tracker opened with O. The pictures are kept with ORV_E2E_SHOTS.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace hud_view_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Plays the scene in a window of `size` and returns the picture, or nothing with the log in `log`.
std::optional<engine::ImageData> hud_in_play(const std::string& size, const std::string& name, std::string& log) {
  orv::e2e::ScriptedWorld w;
  const orv::e2e::WorldOptions options{.script = "hud_view.script", .env = {{"ORV_HOVER", "1"}}, .size = size, .interface_art = true};
  if (auto started = orv::e2e::start_world(w, "hud-view", options); !started) {
    log = started.message();
    return std::nullopt;
  }
  std::optional<engine::ImageData> picture;
  if (orv::e2e::enter_world(w) && w.client.wait_line("actors: monster 1 (257)")) {
    std::this_thread::sleep_for(3s);  // the arrival's circles are gone, the monster has faded in
    orv::e2e::send_input(w.input, "key KeyO\n");
    if (w.client.wait_line("sidebar: O, Hunting Tracker shown")) {
      // The monster stands just right of the hero at the window's centre.
      orv::e2e::send_input(w.input, "cursor 330 245\n");
      std::this_thread::sleep_for(2s);
      if (orv::e2e::take_shot(w, name)) picture = orv::e2e::read_picture(w.shots / (name + ".png"));
    }
  }
  (void)orv::e2e::stop_world(w);
  log = w.client.log;
  if (picture) orv::e2e::keep_picture(w.shots / (name + ".png"), name + ".png");
  fs::remove_all(w.home);
  return picture;
}

// Pixels of the canvas rectangle (x0, y0)-(x1, y1), placed at `scale` and `left`, that `pick` says yes to.
template <typename Pick>
double share(const engine::ImageData& p, float scale, float left, int x0, int y0, int x1, int y1, Pick pick) {
  int yes = 0, all = 0;
  for (int y = int(y0 * scale); y < int(y1 * scale); ++y)
    for (int x = int(left + x0 * scale); x < int(left + x1 * scale); ++x) {
      ++all;
      yes += pick(&p.pixels[(std::size_t(y) * p.width + std::size_t(x)) * 4]) ? 1 : 0;
    }
  return all ? double(yes) / all : 0.0;
}

bool reddish(const std::uint8_t* p) { return p[0] > 60 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
// Not the grass: the world under the HUD is green.
bool not_grass(const std::uint8_t* p) { return !(p[1] > p[0] + 10 && p[1] > p[2] + 10); }

void expect_hud(const engine::ImageData& p, float scale, float left) {
  // The life orb at canvas (158, 432)-(203, 471) is three quarters full: its top rows are empty.
  EXPECT_LT(share(p, scale, left, 159, 433, 169, 440, reddish), 0.1) << "the life orb is full";
  EXPECT_GT(share(p, scale, left, 159, 455, 169, 470, reddish), 0.9) << "the life orb is empty";
  // The buff row begins 211 canvas units from the window's left edge wherever the canvas stands;
  // it and the tracker's pane cover the grass. The pane keeps to the screen's right edge: at
  // (424, 34)-(614, 364) on a 640-unit-wide screen, further right on a wider one.
  const int buff_x = static_cast<int>(211.0f - left / scale) + 1;
  EXPECT_GT(share(p, scale, left, buff_x, 2, buff_x + 18, 30, not_grass), 0.8) << "no buff icon";
  const int right_edge = static_cast<int>(std::round((static_cast<float>(p.width) - left) / scale));
  EXPECT_GT(share(p, scale, left, right_edge - 210, 60, right_edge - 40, 300, not_grass), 0.8) << "no sidebar pane";
}

TEST(HudView, TheHudInPlayAt1024x768) {
  std::string log;
  const auto p = hud_in_play("1024x768", "hud-1024", log);
  ASSERT_TRUE(p) << log;
  ASSERT_EQ(p->width, 1024u);
  expect_hud(*p, 1.6f, 0.0f);
}

TEST(HudView, TheHudInPlayAt1920x1080) {
  std::string log;
  const auto p = hud_in_play("1920x1080", "hud-1920", log);
  ASSERT_TRUE(p) << log;
  ASSERT_EQ(p->width, 1920u);
  expect_hud(*p, 2.25f, 240.0f);
}

}  // namespace hud_view_e2e
