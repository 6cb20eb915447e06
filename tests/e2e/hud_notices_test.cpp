// The HUD on the real program: entering the world posts the welcome notice; hits on the hero
// float their red numbers over it (a picture before and one during the hits differ by red
// pixels); the server closing the line brings the disconnection box, and Refresh (Enter) leads
// back to the server list.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace hud_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(HudNotices, WelcomeHitNumbersAndTheWayBackAfterTheLineDrops) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-hud-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", gate = home / "gate", shots = home / "shots";
  const fs::path record = home / "packets.txt", input = home / "input";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  auto server = orv::e2e::scripted_server("hud_notices.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("hud: notice: Welcome to ORV, Hero!")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  std::this_thread::sleep_for(3s);  // the hero fades in and the camera settles over it

  orv::e2e::send_input(input, "shot hud-before\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hud-before.png saved")) << client.log;
  std::ofstream(gate / "seen") << "go\n";
  ASSERT_TRUE(client.wait_line("hud: hit 512 for 987 (kind 0)")) << client.log;
  ASSERT_TRUE(client.wait_line("hud: hit 512 for 987 (kind 0)")) << client.log;
  orv::e2e::send_input(input, "shot hud-hits\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hud-hits.png saved")) << client.log;

  const auto before = orv::e2e::read_picture(shots / "hud-before.png");
  const auto during = orv::e2e::read_picture(shots / "hud-hits.png");
  ASSERT_TRUE(before && during) << "a picture cannot be read";
  ASSERT_EQ(before->width, during->width);
  ASSERT_EQ(before->height, during->height);
  // The hero's hit numbers are red: pixels that gained much red and stayed low in green and blue.
  const int redder = orv::e2e::count_changed_pixels(*before, *during, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[0]) - int(was[0]) > 60 && is[1] < 90 && is[2] < 90;
  });
  EXPECT_GT(redder, 40) << "no red number over the hero";
  orv::e2e::keep_picture(shots / "hud-hits.png", "hud-hits.png");
  orv::e2e::keep_picture(shots / "hud-before.png", "hud-before.png");

  // The server closes the line: the notice with the reason, the box, and Refresh leads back.
  std::ofstream(gate / "drop") << "go\n";
  ASSERT_TRUE(client.wait_line("hud: notice: Disconnected from the server: ")) << client.log;
  ASSERT_TRUE(client.wait_line("disconnect box up")) << client.log;
  orv::e2e::send_input(input, "shot hud-box\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hud-box.png saved")) << client.log;
  const auto boxed = orv::e2e::read_picture(shots / "hud-box.png");
  ASSERT_TRUE(boxed) << "a picture cannot be read";
  const int changed = orv::e2e::count_changed_pixels(*during, *boxed, [](const std::uint8_t* was, const std::uint8_t* is) {
    return std::abs(int(is[0]) - int(was[0])) + std::abs(int(is[1]) - int(was[1])) + std::abs(int(is[2]) - int(was[2])) > 90;
  });
  EXPECT_GT(changed, 2000) << "the box does not show";
  orv::e2e::keep_picture(shots / "hud-box.png", "hud-box.png");
  orv::e2e::send_input(input, "key Enter\n");
  ASSERT_TRUE(client.wait_line("hud: reconnecting to the login screen")) << client.log;
  ASSERT_TRUE(client.wait_line("login: back to the server list")) << client.log;

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace hud_e2e
