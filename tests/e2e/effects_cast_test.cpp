// Effects on the real program: another player casts a skill at a monster beside the hero (the
// server's C3 19 skill use) and the monster swings at the hero, hits it and casts at it. A picture
// taken before the packets and one while they keep coming must differ around where they stand:
// the spark line, the blood and the energy ball, drawn brighter than the ground.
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

namespace effects_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(EffectsShow, AnotherPlayersCastAndAMonstersAttack) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-effects-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", gate = home / "gate", shots = home / "shots";
  const fs::path record = home / "packets.txt", input = home / "input";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  auto server = orv::e2e::scripted_server("effects.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  ASSERT_TRUE(client.wait_line("actors: monster 1 (257)")) << client.log;
  ASSERT_TRUE(client.wait_line("Rowan")) << client.log;
  std::this_thread::sleep_for(3s);  // both fade in and the camera settles over the hero

  orv::e2e::send_input(input, "shot effects-before\n");
  ASSERT_TRUE(client.wait_line("login: screenshot effects-before.png saved")) << client.log;

  std::ofstream(gate / "seen") << "go\n";
  ASSERT_TRUE(client.wait_line("effects: Rowan's 12 born")) << client.log;
  ASSERT_TRUE(client.wait_line("casts an energy ball")) << client.log;
  std::this_thread::sleep_for(500ms);  // the casts keep coming: the sparks stay in the air
  orv::e2e::send_input(input, "shot effects\n");
  ASSERT_TRUE(client.wait_line("login: screenshot effects.png saved")) << client.log;

  const auto before = orv::e2e::read_picture(shots / "effects-before.png");
  const auto after = orv::e2e::read_picture(shots / "effects.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Around the hero, the monster west of it and Rowan east of it: pixels the effects turned blue
  // (the spark line's sparks are blue-white; the green ground, the bodies and their idle motion
  // never gain that much blue).
  const int bluer = orv::e2e::count_changed_pixels(*before, *after, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[2]) - int(was[2]) > 60;
  });
  EXPECT_GT(bluer, 500) << "the effects do not show";
  orv::e2e::keep_picture(shots / "effects.png", "effects.png");
  orv::e2e::keep_picture(shots / "effects-before.png", "effects-before.png");

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace effects_e2e
