// The fan quick menu on the real program in the phone layout (ORV_PHONE): the test script opens it
// as the world starts, its six keys stand on their arc beside the fan's key, each the touch
// controls' round face with its own picture, and a tap on its Command key presses D for the player,
// which opens the command window; the fan folds away. A tap on the chat key is Enter: it opens the chat line, whose
// typed line leaves as its packet.
#include "engine/image/image.hpp"
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <utility>

namespace fan_menu_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(FanMenu, TheScriptOpensTheFanAndItsCommandKeyOpensTheCommandWindow) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "fan", {.env = {{"ORV_PHONE", "1"}, {"ORV_FAN", "0 open"}}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "fan: landed (6 keys, 0.23 s)"));

  // The keys' arc: the first key at -60 degrees, the last at +60, 24 degrees apart.
  const std::regex layout(
      R"(fan: layout 6 keys, key radius ([\d.]+), first (-?\d+),(-?\d+), last (-?\d+),(-?\d+) on (\d+)x(\d+), more -?\d+,-?\d+, chat (-?\d+),(-?\d+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(w.client.log, m, layout)) << w.client.log;
  // Read at once: the match points into the log, which grows with every line waited for.
  const float x0 = std::stof(m[2]), y0 = std::stof(m[3]), y5 = std::stof(m[5]);
  const float height = std::stof(m[7]), chat_x = std::stof(m[8]), chat_y = std::stof(m[9]);
  const float radius = (y5 - y0) / (2.0f * std::sin(60.0f * 3.14159265f / 180.0f));
  const float cx = x0 - radius * std::cos(-60.0f * 3.14159265f / 180.0f), cy = y0 - radius * std::sin(-60.0f * 3.14159265f / 180.0f);
  const auto key_at = [&](int i) {
    const float a = (-60.0f + 24.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
    return std::pair{static_cast<int>(std::lround(cx + radius * std::cos(a))), static_cast<int>(std::lround(cy + radius * std::sin(a)))};
  };
  const auto [kx, ky] = key_at(2);  // Command

  // Every key shows its own picture in the middle of its dark face: the warm light tones of the
  // pictures (a stand-in disc with a white initial has none).
  const auto pictured = [&](const engine::ImageData& p) {
    for (int i = 0; i < 6; ++i) {
      const auto [x, y] = key_at(i);
      int warm = 0;
      for (int v = y - 9; v <= y + 9; ++v)
        for (int u = x - 9; u <= x + 9; ++u) {
          if (u < 0 || v < 0 || u >= static_cast<int>(p.width) || v >= static_cast<int>(p.height)) continue;
          const std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(v) * p.width + static_cast<std::size_t>(u)) * 4];
          warm += px[0] > 150 && px[0] - px[2] > 50;
        }
      if (warm < 30) return false;
    }
    return true;
  };
  orv::e2e::send_input(w.input, "cursor 600 400\n");
  const auto open = orv::e2e::picture_until(w, "fan-open", pictured, 60s);
  ASSERT_TRUE(open);
  EXPECT_TRUE(pictured(*open)) << "a key without its picture";
  ASSERT_TRUE(orv::e2e::take_shot(w, "fan-menu"));
  orv::e2e::send_input(w.input, "cursor " + std::to_string(kx) + " " + std::to_string(ky) + "\npress left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "fan: Command"));
  ASSERT_TRUE(orv::e2e::printed(w, "ui: command opens in the right column"));
  ASSERT_TRUE(orv::e2e::printed(w, "fan: gone"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "cursor 600 400\nshot fan-folded\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot fan-folded.png saved"));

  // A tap on the chat key is Enter: it opens the chat line, whose typed line leaves as its packet.
  orv::e2e::send_input(w.input, "cursor " + std::to_string(std::lround(chat_x)) + " " + std::to_string(std::lround(chat_y)) +
                                  "\npress left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "phone: key Chat"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "type hello fan\nkey Enter\n");
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "hello fan"))) << w.client.log;
  EXPECT_EQ(w.client.log.find("fan: the Chat key held"), std::string::npos) << "a tap opens no chat rows";

  (void)orv::e2e::stop_world(w);
  EXPECT_EQ(w.client.log.find("player: walk to"), std::string::npos) << "the tap never walks the hero\n" << w.client.log;

  const auto folded = orv::e2e::read_picture(w.shots / "fan-folded.png");
  ASSERT_TRUE(folded);
  orv::e2e::keep_picture(w.shots / "fan-menu.png", "fan-menu.png");
  // Where the Command key stood the world shows again.
  EXPECT_GT(orv::e2e::changed_pixels(*open, *folded, kx - 12, ky - 12, kx + 12, ky + 12), 24 * 24 / 2);
  fs::remove_all(w.home);
}

}  // namespace fan_menu_e2e
