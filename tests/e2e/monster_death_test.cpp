// A monster's death on the real program: an icy monster beside the hero falls and breaks apart
// into rocks, shards and cold smoke. A picture taken before the fall and one just after it must
// differ around where it stood: the smoke puffs, drawn bluish over the ground.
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

namespace death_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(MonsterDeath, AnIcyMonsterBreaksApartInColdSmoke) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-death-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", gate = home / "gate", shots = home / "shots";
  const fs::path record = home / "packets.txt", input = home / "input";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  // The fixtures have no body for the icy class 732: it wears the first beast's.
  fs::copy_file(data / "Monster" / "Monster01.bmd", data / "Monster" / "IceElemental.bmd");

  auto server = orv::e2e::scripted_server("monster_death.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  const auto stop_client = [&] {
    ::kill(child.value->pid(), SIGTERM);
    client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
    return child.value->wait();
  };
  if (!client.wait_line("world: loading screen lifted") || !client.wait_line("actors: monster 732 (257)")) {
    stop_client();
    FAIL() << client.log;
  }
  std::this_thread::sleep_for(3s);  // the monster fades in and the camera settles over the hero

  orv::e2e::send_input(input, "shot monster-death-before\n");
  ASSERT_TRUE(client.wait_line("login: screenshot monster-death-before.png saved")) << client.log;

  std::ofstream(gate / "seen") << "go\n";
  ASSERT_TRUE(client.wait_line("effects: 257 (monster 732) breaks into 16 pieces (Ice")) << client.log;
  std::this_thread::sleep_for(300ms);  // the smoke rises around where it stood
  orv::e2e::send_input(input, "shot monster-death\n");
  ASSERT_TRUE(client.wait_line("login: screenshot monster-death.png saved")) << client.log;

  const auto before = orv::e2e::read_picture(shots / "monster-death-before.png");
  const auto after = orv::e2e::read_picture(shots / "monster-death.png");
  ASSERT_TRUE(before && after) << "a picture cannot be read";
  ASSERT_EQ(before->width, after->width);
  ASSERT_EQ(before->height, after->height);
  // Pixels the cold smoke turned bluer (the green ground and the hero's idle motion never gain
  // that much blue).
  const int bluer = orv::e2e::count_changed_pixels(*before, *after, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[2]) - int(was[2]) > 40;
  });
  EXPECT_GT(bluer, 300) << "the death burst does not show";
  orv::e2e::keep_picture(shots / "monster-death.png", "monster-death.png");
  orv::e2e::keep_picture(shots / "monster-death-before.png", "monster-death-before.png");

  auto status = stop_client();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace death_e2e
