// The fan quick menu on the real program in the phone layout (ORV_PHONE): the test script opens it
// as the world starts, its six keys stand on their arc beside the fan's key (pictured with their
// stand-ins), and a tap on its Command key presses D for the player, which opens the command
// window; the fan folds away. A tap on the chat key opens the chat rows, and the Normal row opens
// the chat line, whose typed line leaves as its packet.
#include "engine/os/process.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

namespace fan_menu_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int changed_around(const engine::ImageData& a, const engine::ImageData& b, int cx, int cy, int half) {
  int n = 0;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
      if (a.pixels[at] != b.pixels[at] || a.pixels[at + 1] != b.pixels[at + 1] || a.pixels[at + 2] != b.pixels[at + 2]) ++n;
    }
  return n;
}

// The hex of the chat line packet: C1, size, 00, the 10-byte name, the text, 00.
std::string chat_line_hex(const std::string& name, const std::string& text) {
  std::string bytes{static_cast<char>(0xC1), static_cast<char>(14 + text.size()), '\0'};
  bytes += name + std::string(10 - name.size(), '\0') + text + '\0';
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += std::string{digits[c >> 4], digits[c & 15]};
  return hex;
}

bool wait_recorded(const fs::path& record, const std::string& hex) {
  for (int i = 0; i < 600; ++i) {
    const auto packets = orv::e2e::recorded_game_packets(record);
    if (std::find(packets.begin(), packets.end(), hex) != packets.end()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

TEST(FanMenu, TheScriptOpensTheFanAndItsCommandKeyOpensTheCommandWindow) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-fan-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", shots = home / "shots", input = home / "input", record = home / "packets.txt";
  for (const fs::path& dir : {data, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  auto server = orv::net::testing::TestServer::start({"--account", "tester:secret", "--character", "Hero:0:10", "--spawn",
                                                      "128,120,0", "--timeout", "900", "--record", record.string()});
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()},
                                             {"ORV_SHOTS", shots.string()},
                                             {"ORV_PHONE", "1"},
                                             {"ORV_FAN", "0 open"}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("fan: landed (6 keys, 0.23 s)")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  std::this_thread::sleep_for(2s);
  orv::e2e::send_input(input, "cursor 600 400\nshot fan-menu\n");
  ASSERT_TRUE(client.wait_line("login: screenshot fan-menu.png saved")) << client.log;

  // The keys' arc: the first key at -60 degrees, the last at +60, the Command key at -12.
  const std::regex layout(
      R"(fan: layout 6 keys, key radius ([\d.]+), first (-?\d+),(-?\d+), last (-?\d+),(-?\d+) on (\d+)x(\d+), more -?\d+,-?\d+, chat (-?\d+),(-?\d+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(client.log, m, layout)) << client.log;
  const float x0 = std::stof(m[2]), y0 = std::stof(m[3]), y5 = std::stof(m[5]);
  const float radius = (y5 - y0) / (2.0f * std::sin(60.0f * 3.14159265f / 180.0f));
  const float cx = x0 - radius * std::cos(-60.0f * 3.14159265f / 180.0f), cy = y0 - radius * std::sin(-60.0f * 3.14159265f / 180.0f);
  const int kx = static_cast<int>(std::lround(cx + radius * std::cos(-12.0f * 3.14159265f / 180.0f)));
  const int ky = static_cast<int>(std::lround(cy + radius * std::sin(-12.0f * 3.14159265f / 180.0f)));
  orv::e2e::send_input(input, "cursor " + std::to_string(kx) + " " + std::to_string(ky) + "\npress left\nrelease left\n");
  ASSERT_TRUE(client.wait_line("fan: Command")) << client.log;
  ASSERT_TRUE(client.wait_line("ui: command opens in the right column")) << client.log;
  ASSERT_TRUE(client.wait_line("fan: gone")) << client.log;
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(input, "cursor 600 400\nshot fan-folded\n");
  ASSERT_TRUE(client.wait_line("login: screenshot fan-folded.png saved")) << client.log;

  // The chat key opens the rows in a column above it; the lowest row, Normal, opens the chat line.
  const float height = std::stof(m[7]), chat_x = std::stof(m[8]), chat_y = std::stof(m[9]);
  const float s = std::clamp(height / 402.0f, 0.85f, 1.1f);
  const float w = chat_y - 22.0f - 6.0f;
  const float top = std::min(std::max(w - 5.0f * 44.0f * s, 6.0f), w);
  const int rx = static_cast<int>(std::lround(chat_x - 22.0f + 70.0f * s));
  const int ry = static_cast<int>(std::lround(top + 4.5f * (w - top) / 5.0f));
  orv::e2e::send_input(input, "cursor " + std::to_string(std::lround(chat_x)) + " " + std::to_string(std::lround(chat_y)) +
                                  "\npress left\nrelease left\n");
  ASSERT_TRUE(client.wait_line("fan: the Chat key held")) << client.log;
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(input, "cursor " + std::to_string(rx) + " " + std::to_string(ry) + "\npress left\nrelease left\n");
  ASSERT_TRUE(client.wait_line("fan: chat menu Normal")) << client.log;
  ASSERT_TRUE(client.wait_line("chat: the line opens on Normal")) << client.log;
  orv::e2e::send_input(input, "type hello fan\nkey Enter\n");
  EXPECT_TRUE(wait_recorded(record, chat_line_hex("Hero", "hello fan"))) << client.log;

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  child.value->wait();
  EXPECT_EQ(client.log.find("player: walk to"), std::string::npos) << "the tap never walks the hero\n" << client.log;

  const auto open = orv::e2e::read_picture(shots / "fan-menu.png");
  const auto folded = orv::e2e::read_picture(shots / "fan-folded.png");
  ASSERT_TRUE(open && folded);
  orv::e2e::keep_picture(shots / "fan-menu.png", "fan-menu.png");
  // Where the Command key stood the world shows again.
  EXPECT_GT(changed_around(*open, *folded, kx, ky, 12), 24 * 24 / 2);
  fs::remove_all(home);
}

}  // namespace fan_menu_e2e
