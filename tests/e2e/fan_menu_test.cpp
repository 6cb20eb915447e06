// The fan quick menu on the real program in the phone layout (ORV_PHONE): the test script opens it
// as the world starts, its six keys stand on their arc beside the fan's key (pictured with their
// stand-ins), and a tap on its Command key presses D for the player, which opens the command
// window; the fan folds away.
#include "engine/os/process.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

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

TEST(FanMenu, TheScriptOpensTheFanAndItsCommandKeyOpensTheCommandWindow) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-fan-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", shots = home / "shots", input = home / "input";
  for (const fs::path& dir : {data, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  auto server = orv::net::testing::TestServer::start(
      {"--account", "tester:secret", "--character", "Hero:0:10", "--spawn", "128,120,0", "--timeout", "900"});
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
  const std::regex layout(R"(fan: layout 6 keys, key radius ([\d.]+), first (-?\d+),(-?\d+), last (-?\d+),(-?\d+))");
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
