// A level-up on the real program: the server grants the hero levels, and a pillar of warm flares
// rises from the hero. A picture taken before and one while the pillar stands must differ around
// the hero, brighter than the ground and the hero's idle motion ever make it.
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

namespace level_up_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(LevelUpShows, AFlarePillarRisesFromTheHero) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-level-up-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", gate = home / "gate", shots = home / "shots";
  const fs::path record = home / "packets.txt", input = home / "input";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  auto server = orv::e2e::scripted_server("level_up.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  auto stop_client = [&] {
    ::kill(child.value->pid(), SIGTERM);
    client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
    return child.value->wait();
  };
  if (!client.wait_line("login: in the world") || !client.wait_line("world: loading screen lifted")) {
    stop_client();
    FAIL() << client.log;
  }
  // The world entry comes before the hero's entity: its arrival circles still open under the hero.
  EXPECT_TRUE(client.wait_line("effects: arrival circle at (128, 120) (login)", 30s)) << client.log;
  // The circles are gone and the hero has faded in.
  std::this_thread::sleep_for(3s);

  orv::e2e::send_input(input, "shot level-up-before\n");
  ASSERT_TRUE(client.wait_line("login: screenshot level-up-before.png saved")) << client.log;

  std::ofstream(gate / "seen") << "go\n";
  const bool burst = client.wait_line("effects: level burst 11");
  if (!burst) {
    stop_client();
    FAIL() << "no burst for level 11\n" << client.log;
  }
  std::this_thread::sleep_for(400ms);  // the flares rise around the hero
  orv::e2e::send_input(input, "shot level-up\n");
  ASSERT_TRUE(client.wait_line("login: screenshot level-up.png saved")) << client.log;
  // Levels 12 and 13 came in one go: their bursts follow 10 ticks apart.
  EXPECT_TRUE(client.wait_line("effects: level burst 13")) << client.log;

  const auto before = orv::e2e::read_picture(shots / "level-up-before.png");
  const auto after = orv::e2e::read_picture(shots / "level-up.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Around the hero in the middle of the view: pixels the flares brightened in all three channels
  // (the flares are warm white; the green ground and the idle hero never brighten that much).
  const int brighter = orv::e2e::count_changed_pixels(*before, *after, [](const std::uint8_t* was, const std::uint8_t* is) {
    for (int c = 0; c < 3; ++c) {
      if (int(is[c]) - int(was[c]) <= 40) return false;
    }
    return true;
  });
  EXPECT_GT(brighter, 300) << "the level-up burst does not show";
  orv::e2e::keep_picture(shots / "level-up.png", "level-up.png");

  auto status = stop_client();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace level_up_e2e
