// A buff on the real program: the server turns effect 55 on for the hero, and the hero's model
// turns green. A picture before the packet and one after must differ where the hero stands: the
// model loses most of its red.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace hero_buff_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(HeroBuffShows, TheHeroUnderEffect55TurnsGreen) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-hero-buff-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", gate = home / "gate", shots = home / "shots";
  const fs::path record = home / "packets.txt", input = home / "input";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  auto server = orv::e2e::scripted_server("hero_buff.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  const auto stop = [&] {
    ::kill(child.value->pid(), SIGTERM);
    client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
    return child.value->wait();
  };
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  std::this_thread::sleep_for(3s);  // the hero fades in and the camera settles over it

  orv::e2e::send_input(input, "shot hero-buff-before\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hero-buff-before.png saved")) << client.log;

  std::ofstream(gate / "seen") << "go\n";
  if (!client.wait_line("effects: buff 55 on for 512") || !client.wait_line("effects: tint [0.3, 1, 0.5] on")) {
    stop();
    FAIL() << "the buff was not taken up\n" << client.log;
  }
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(input, "shot hero-buff\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hero-buff.png saved")) << client.log;

  const auto before = orv::e2e::read_picture(shots / "hero-buff-before.png");
  const auto after = orv::e2e::read_picture(shots / "hero-buff.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Around the hero in the middle of the view: pixels that lost much red but kept their green
  // (the tint multiplies red by 0.3 and green by 1; the ground never changes so).
  int greener = 0;
  for (std::uint32_t y = after->height / 4; y < after->height * 3 / 4; ++y) {
    for (std::uint32_t x = after->width / 4; x < after->width * 3 / 4; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * after->width + x) * 4;
      const int red_lost = int(before->pixels[at]) - int(after->pixels[at]);
      const int green_lost = int(before->pixels[at + 1]) - int(after->pixels[at + 1]);
      if (red_lost > 30 && green_lost < 10) ++greener;
    }
  }
  EXPECT_GT(greener, 200) << "the hero's tint does not show";
  orv::e2e::keep_picture(shots / "hero-buff.png", "hero-buff.png");
  orv::e2e::keep_picture(shots / "hero-buff-before.png", "hero-buff-before.png");

  auto status = stop();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace hero_buff_e2e
