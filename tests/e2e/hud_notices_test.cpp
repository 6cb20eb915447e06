// The HUD on the real program: entering the world posts the welcome notice; hits on the hero
// float their red numbers over it (a picture before and one during the hits differ by red
// pixels); the entry notices leave the system box after 15 s; the server closing the line posts
// its notice there (the box's pixels change against a picture without notices) and brings the
// disconnection box, and Refresh (Enter) leads back to the server list.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace hud_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels of the system box's first row (canvas 4,82 to 284,94 on the 640x480 canvas fitted to
// the picture, centred across) that differ by more than 90 in the sum of their channels.
int changed_in_first_notice_row(const engine::ImageData& before, const engine::ImageData& after) {
  const float scale = std::min(after.width / 640.0f, after.height / 480.0f);
  const float left = (after.width - 640.0f * scale) / 2.0f;
  const auto x0 = static_cast<std::uint32_t>(left + 4.0f * scale), x1 = static_cast<std::uint32_t>(left + 284.0f * scale);
  const auto y0 = static_cast<std::uint32_t>(82.0f * scale), y1 = static_cast<std::uint32_t>(94.0f * scale);
  int count = 0;
  for (std::uint32_t y = y0; y < std::min(y1, after.height); ++y) {
    for (std::uint32_t x = x0; x < std::min(x1, after.width); ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * after.width + x) * 4;
      const std::uint8_t* was = &before.pixels[at];
      const std::uint8_t* is = &after.pixels[at];
      if (std::abs(int(is[0]) - int(was[0])) + std::abs(int(is[1]) - int(was[1])) + std::abs(int(is[2]) - int(was[2])) > 90) ++count;
    }
  }
  return count;
}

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

  // The entry notices expire 15 s after their push: a picture with an empty system box.
  ASSERT_TRUE(client.wait_line("chat: a system line expired, 0 left")) << client.log;
  orv::e2e::send_input(input, "shot hud-quiet\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hud-quiet.png saved")) << client.log;

  // The server closes the line: the notice with the reason, the box, and Refresh leads back.
  std::ofstream(gate / "drop") << "go\n";
  ASSERT_TRUE(client.wait_line("hud: notice: Disconnected from the server: ")) << client.log;
  orv::e2e::send_input(input, "shot hud-notice\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hud-notice.png saved")) << client.log;
  const auto quiet = orv::e2e::read_picture(shots / "hud-quiet.png");
  const auto noticed = orv::e2e::read_picture(shots / "hud-notice.png");
  ASSERT_TRUE(quiet && noticed) << "a picture cannot be read";
  ASSERT_EQ(quiet->width, noticed->width);
  ASSERT_EQ(quiet->height, noticed->height);
  EXPECT_GT(changed_in_first_notice_row(*quiet, *noticed), 300) << "the notice is not drawn in the system box";
  orv::e2e::keep_picture(shots / "hud-notice.png", "hud-notice.png");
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
