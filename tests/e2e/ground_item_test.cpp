// A ground item on the real program: the test server drops a sword next to the hero, the client
// lets it fall in with its name, a tap of Alt shows the names, Space (pressed through the
// ORV_INPUT_FILE test input) asks for it with the pick-up packet, and the server's answer and
// out-of-view message take it off the ground.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "world_client.hpp"
#include "smoke/child_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace ground_item_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::net::testing::TestServer;


// Taps a key through the engine's input file: the client reads the file and removes it.
void press(const fs::path& input, const std::string& key) { orv::e2e::send_input(input, "key " + key + "\n"); }

TEST(GroundItem, DroppedSwordFallsInShowsItsNameAndIsPickedUpWithSpace) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-drops-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data";
  const fs::path gate = home / "gate";
  const fs::path keys = home / "input";
  for (const fs::path& dir : {data, gate}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  const std::string script = orv::net::testing::source_dir() + "/tools/test-server/scripts/ground_item_pick_up.script";
  auto server = TestServer::start({"--account", "tester:secret", "--character", "Hero:0:10", "--spawn", "128,120,0",
                                   "--timeout", "900", "--script", script, "--gate", gate.string()});
  ASSERT_TRUE(server) << "the test server did not start";

  engine::os::SpawnOptions options;
  options.kill_on_drop = true;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env = orv::e2e::world_client_env(home, data, server->address(), {{"ORV_INPUT_FILE", keys.string()}});
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  // Keys reach the world only once the loading screen is gone.
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;

  // The sword arrives marked as new: it falls in from above, named by its kind and level.
  std::ofstream(gate / "drop") << "go\n";
  ASSERT_TRUE(client.wait_line("drop 5 at [129, 120]: ")) << client.log;
  const std::size_t at = client.log.find("drop 5 at [129, 120]: ");
  const std::string line = client.log.substr(at, client.log.find('\n', at) - at);
  EXPECT_NE(line.find("+3"), std::string::npos) << line;
  EXPECT_NE(line.find(", falling in"), std::string::npos) << line;

  // A lone Alt tap shows every name.
  press(keys, "AltLeft");
  ASSERT_TRUE(client.wait_line("drops: item names shown")) << client.log;

  // Space takes the one item within three tiles; the packet carries its index high byte first.
  press(keys, "Space");
  ASSERT_TRUE(client.wait_line("drops: pick up 5 at [129, 120] (Space, from [128, 120])")) << client.log;

  // The answer is logged and the out-of-view message takes the item off the ground.
  ASSERT_TRUE(client.wait_line("drops: picked up into slot 12")) << client.log;
  const std::vector<std::string> sent = server->recorded("game");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "c3 05 22 00 05"), 1) << client.log;
  ASSERT_TRUE(client.wait_line("drops: gone [5]")) << client.log;

  // Space again: nothing is left to take.
  press(keys, "Space");
  EXPECT_TRUE(client.wait_line("drops: Space, nothing within 3 tiles of [128, 120] (0 lying in view)", 60s))
      << client.log;

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace ground_item_e2e
