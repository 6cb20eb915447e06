// A buff on the hero's buff row in the real program: the server turns the ale on for the hero
// with 8 seconds left. Its icon shows at the row's place at the top of the window (a plain tile
// while the status-icon pictures are missing), and its clock runs: a few seconds on, the shade
// has grown over the icon's top. Then F13 saves a screenshot of it in the per-user folder, told
// only once written.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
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
#include <vector>

namespace hud_buff_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The pixels of a window rectangle (x0..x1, y0..y1) for which `pick(before, after)` holds.
template <class Pick>
int count_in(const engine::ImageData& before, const engine::ImageData& after, std::uint32_t x0, std::uint32_t y0,
             std::uint32_t x1, std::uint32_t y1, Pick pick) {
  int n = 0;
  for (std::uint32_t y = y0; y < y1 && y < after.height; ++y)
    for (std::uint32_t x = x0; x < x1 && x < after.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * after.width + x) * 4;
      if (pick(&before.pixels[at], &after.pixels[at])) ++n;
    }
  return n;
}

TEST(HudBuffShows, TheHerosBuffGetsItsIconAndItsClockRuns) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "hud-buff", {.script = "hud_buff.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(2s);

  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-buff-before"));

  orv::e2e::open_gate(w.gate, "seen");
  if (!w.client.wait_line("hud: buff 11 for 8s") || !w.client.wait_line("hud: buffs [11]") ||
      !w.client.wait_line("buffs: Ale ends at logout, Shade timer")) {
    (void)orv::e2e::stop_world(w);
    FAIL() << "the buff's icon and clock were not taken up\n" << w.client.log;
  }
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-buff"));
  ASSERT_TRUE(orv::e2e::printed(w, "buffs: Ale wearing out"));
  std::this_thread::sleep_for(1s);  // about 4 of the 8 seconds are gone
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-buff-later"));

  const auto before = orv::e2e::read_picture(w.shots / "hud-buff-before.png");
  const auto shown = orv::e2e::read_picture(w.shots / "hud-buff.png");
  const auto later = orv::e2e::read_picture(w.shots / "hud-buff-later.png");
  ASSERT_TRUE(before && shown && later) << "a picture cannot be read";
  ASSERT_EQ(before->width, 640u);
  ASSERT_EQ(shown->width, 640u);
  // The row begins 211 canvas units in, 2 down; the icon is 25 x 35 units (one pixel a unit here).
  const int tile = count_in(*before, *shown, 213, 4, 234, 35, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[2]) - int(is[0]) > 60 && (is[0] != was[0] || is[2] != was[2]);
  });
  EXPECT_GT(tile, 400) << "the ale's icon does not show";
  // The shade grows from the icon's top as the clock runs: its upper third has darkened.
  const int shaded = count_in(*shown, *later, 213, 4, 234, 14, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(was[2]) - int(is[2]) > 40;
  });
  EXPECT_GT(shaded, 100) << "the icon's clock does not show";
  orv::e2e::keep_picture(w.shots / "hud-buff.png", "hud-buff.png");
  orv::e2e::keep_picture(w.shots / "hud-buff-later.png", "hud-buff-later.png");

  // The screenshot key: one JPEG of the offscreen picture, the owner's alone.
  orv::e2e::send_input(w.input, "key F13\n");
  ASSERT_TRUE(orv::e2e::printed(w, "hud: screenshot saved "));
  const fs::path folder = w.home / "user" / "orv-client" / "screenshots";
  std::vector<fs::path> saved;
  for (const auto& entry : fs::directory_iterator(folder)) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].filename().string().ends_with(")-0000.jpg")) << saved[0];
  EXPECT_EQ(fs::status(saved[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  const auto bytes = engine::os::read_file(saved[0].string(), 16u << 20);
  ASSERT_TRUE(bytes.ok()) << bytes.error;
  const auto picture = engine::decode_jpeg(*bytes);
  ASSERT_TRUE(picture) << "the screenshot is no JPEG";
  EXPECT_EQ(picture.image->width, 640u);
  EXPECT_EQ(picture.image->height, 480u);

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace hud_buff_e2e
