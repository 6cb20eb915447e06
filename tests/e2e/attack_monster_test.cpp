// A monster attacked on the real program until it falls: the test server puts a monster beside
// the hero, the player clicks it through the engine's input file and holds the button, and the
// server answers three attacks with hits and then kills the monster. The recorded packets show
// the attacks with their bytes; after the death no more go out.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "world_client.hpp"
#include "smoke/child_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::net::testing::TestServer;

// The game-server packets the client sent that start with `prefix` (hex, lower case).
std::size_t recorded_attacks(const fs::path& file, const std::string& prefix) {
  return orv::e2e::recorded_game_packets(file, prefix).size();
}

}  // namespace

TEST(AttackMonster, TheHeroSwingsUntilTheServerReportsTheDeath) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-attack-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data";
  const fs::path record = home / "packets.txt";
  const fs::path gate = home / "gate";
  const fs::path input = home / "input";
  fs::create_directories(data);
  fs::create_directories(gate);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  const std::string script = orv::net::testing::source_dir() + "/tools/test-server/scripts/attack_monster.script";
  auto server = TestServer::start({"--account", "tester:secret", "--character", "Hero:0:10", "--spawn", "128,120,0",
                                   "--timeout", "900", "--script", script, "--record", record.string(), "--gate",
                                   gate.string()});
  ASSERT_TRUE(server) << "the test server did not start";

  engine::os::SpawnOptions options;
  options.kill_on_drop = true;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  // The hovered actor is the one drawn nearest the window's centre.
  options.extra_env =
      orv::e2e::world_client_env(home, data, server->address(), {{"ORV_HOVER", "1"}, {"ORV_INPUT_FILE", input.string()}});
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  // Clicks reach the world once the loading screen is gone; the button stays held, so the hero
  // keeps swinging.
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  ASSERT_TRUE(client.wait_line("actors: monster 1 (257)")) << client.log;
  {
    const fs::path part = input.string() + ".part";
    std::ofstream(part) << "cursor 320 240\npress left\n";
    fs::rename(part, input);
  }
  ASSERT_TRUE(client.wait_line("player: click at screen 320,240")) << client.log;
  std::ofstream(gate / "clicked") << "go\n";
  ASSERT_TRUE(client.wait_line("combat: hit 257 for 40")) << client.log;
  ASSERT_TRUE(client.wait_line("actors: 257 dies")) << client.log;

  // Three attacks answered, perhaps one more paced out before the death arrived; none after it.
  const std::string attack = "c1071101017803";
  std::this_thread::sleep_for(1s);
  const std::size_t at_death = recorded_attacks(record, attack);
  EXPECT_GE(at_death, 3u) << client.log;
  EXPECT_LE(at_death, 6u);
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(recorded_attacks(record, attack), at_death) << "attacks went on after the death";

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}
