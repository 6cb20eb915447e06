// Another player's arrows on the real program: Rowan, with a bow, shoots across the view at a
// monster again and again; a picture taken while the arrows fly shows their flame trails along the
// flight (warm light that the same view before the shots does not have).
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace arrow_trails_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels that the shot made warmer: much more red than before, and more red than blue gained.
struct WarmChange {
  int count = 0;
  std::uint32_t min_x = ~0u, max_x = 0, min_y = ~0u, max_y = 0;
};
WarmChange warm_change(const engine::ImageData& before, const engine::ImageData& after) {
  WarmChange out;
  for (std::uint32_t y = 0; y < after.height; ++y) {
    for (std::uint32_t x = 0; x < after.width; ++x) {
      const std::size_t i = (std::size_t{y} * after.width + x) * 4;
      const int dr = after.pixels[i] - before.pixels[i];
      const int dg = after.pixels[i + 1] - before.pixels[i + 1];
      const int db = after.pixels[i + 2] - before.pixels[i + 2];
      if (dr < 40 || dr < db + 25 || dg < 0) continue;
      ++out.count;
      out.min_x = std::min(out.min_x, x);
      out.max_x = std::max(out.max_x, x);
      out.min_y = std::min(out.min_y, y);
      out.max_y = std::max(out.max_y, y);
    }
  }
  return out;
}

TEST(ArrowTrails, AnotherPlayersArrowsFlyWithFlameTrails) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "arrows", {.script = "arrow_trails.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));

  // The view without a shot: Rowan stands with his bow, faded in, the camera settled.
  orv::e2e::open_gate(w.gate, "appear");
  ASSERT_TRUE(orv::e2e::printed(w, "Rowan"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 0 (257)"));
  std::this_thread::sleep_for(4s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "arrows-before"));

  // The same view while his arrows fly.
  orv::e2e::open_gate(w.gate, "shoot");
  ASSERT_TRUE(orv::e2e::printed(w, "effects: arrow Skill/Arrow01.bmd flies"));
  ASSERT_TRUE(orv::e2e::printed(w, "(shot) ends"));
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "arrow-trails"));

  const auto before = orv::e2e::read_picture(w.shots / "arrows-before.png");
  const auto after = orv::e2e::read_picture(w.shots / "arrow-trails.png");
  ASSERT_TRUE(before && after) << "the pictures cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // The flames and the warm light under them lie along the flight, a stretch of the view, not a
  // spot: between Rowan and the hero in the middle.
  const WarmChange warm = warm_change(*before, *after);
  EXPECT_GT(warm.count, 200) << "no flame trail in the picture";
  // Rowan shoots across the view (left to right on screen): the change stretches along the
  // flight, wider than it is tall, not a spot.
  ASSERT_GT(warm.count, 0);
  const std::uint32_t wide = warm.max_x - warm.min_x, tall = warm.max_y - warm.min_y;
  EXPECT_GT(wide, 60u) << "the warm change is a spot, not a trail";
  EXPECT_GE(wide, 2 * tall) << "the warm change does not follow the flight: " << wide << " x " << tall;
  orv::e2e::keep_picture(w.shots / "arrow-trails.png", "arrow-trails.png");
  orv::e2e::keep_picture(w.shots / "arrows-before.png", "arrows-before.png");

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace arrow_trails_e2e
