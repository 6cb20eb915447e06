// The sidebar on the real program: in the world, the O key opens the Hunting Tracker beside the
// tab strip with the hero's name and level from the server, and a click on the strip's second
// tab turns it into Target Info.
#include "engine/os/process.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace sidebar_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels of the rectangle (x0, y0)-(x1, y1) that differ between the two pictures.
int changed_in(const engine::ImageData& a, const engine::ImageData& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
      if (a.pixels[at] != b.pixels[at] || a.pixels[at + 1] != b.pixels[at + 1] || a.pixels[at + 2] != b.pixels[at + 2]) ++n;
    }
  return n;
}

TEST(SidebarInTheWorld, TheOKeyOpensTheTrackerAndTheStripSwitchesToTargetInfo) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-sidebar-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", shots = home / "shots", input = home / "input";
  for (const fs::path& dir : {data, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  auto server = orv::net::testing::TestServer::start(
      {"--account", "tester:secret", "--character", "Hero:0:10", "--spawn", "128,120,0", "--timeout", "900"});
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  std::this_thread::sleep_for(2s);

  orv::e2e::send_input(input, "shot sidebar-closed\n");
  ASSERT_TRUE(client.wait_line("login: screenshot sidebar-closed.png saved")) << client.log;
  orv::e2e::send_input(input, "key KeyO\n");
  ASSERT_TRUE(client.wait_line("sidebar: O, Hunting Tracker shown")) << client.log;
  ASSERT_TRUE(client.wait_line("sidebar: Hunting Tracker drawn at 424,34: Xp { name: \"Hero\", level: 10")) << client.log;
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(input, "shot sidebar-tracker\n");
  ASSERT_TRUE(client.wait_line("login: screenshot sidebar-tracker.png saved")) << client.log;

  // The strip's second tab sits at (618, 67)-(638, 91) at the 640 x 480 canvas's scale 1.
  orv::e2e::send_input(input, "cursor 628 78\npress left\nrelease left\n");
  const bool switched = client.wait_line("sidebar: Target Info tab, Some(Target) open");

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  child.value->wait();
  EXPECT_TRUE(switched) << client.log;

  const auto closed = orv::e2e::read_picture(shots / "sidebar-closed.png");
  const auto open = orv::e2e::read_picture(shots / "sidebar-tracker.png");
  ASSERT_TRUE(closed && open);
  orv::e2e::keep_picture(shots / "sidebar-tracker.png", "sidebar-tracker.png");
  ASSERT_EQ(open->width, 640u);
  // The tracker's pane (424, 34)-(614, 364) is drawn over the world; far left nothing changes much.
  EXPECT_GT(changed_in(*closed, *open, 424, 34, 614, 364), 190 * 330 / 2);
  EXPECT_LT(changed_in(*closed, *open, 220, 140, 260, 180), 40 * 40 / 4);
  fs::remove_all(home);
}

}  // namespace sidebar_e2e
