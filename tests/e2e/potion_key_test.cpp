// A potion drunk with its key on the real program: the test server sends the hero's inventory
// with healing potions in bag slot 20 and the hero hurt; the player presses Q, and the server
// receives the use of slot 20 (C3 06 26 14 00 00) once.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace potion_key_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PotionKey, QDrinksTheHealingPotionTheServerPutInTheBag) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-potion-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", record = home / "packets.txt", input = home / "input", gate = home / "gate";
  for (const fs::path& dir : {data, gate}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  auto server = orv::e2e::scripted_server("potion_key.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(), {{"ORV_INPUT_FILE", input.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  ASSERT_TRUE(client.wait_line("inventory: 20:")) << client.log;
  std::this_thread::sleep_for(1s);  // the drink clocks start with the world

  const std::string use = "c30626140000";
  EXPECT_TRUE(orv::e2e::recorded_game_packets(record, "c30626").empty()) << "nothing drunk before the key";
  orv::e2e::send_input(input, "key KeyQ\n");
  ASSERT_TRUE(client.wait_line("inventory: Q uses slot 20")) << client.log;
  for (int i = 0; i < 60 && orv::e2e::recorded_game_packets(record, "c30626").empty(); ++i) client.wait_line("\x01never", 1s);
  EXPECT_EQ(orv::e2e::recorded_game_packets(record, "c30626"), std::vector<std::string>{use}) << client.log;

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  EXPECT_TRUE(status.ok() && status.value->success()) << client.log;
  fs::remove_all(home);
}

}  // namespace potion_key_e2e
