// The hovered actor on the real program: with the hover test switch the actor drawn nearest the
// window's centre is hovered, and the world's picture shows its outline, two red shells laid
// additively around it, which turn the grass behind its edges orange.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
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
#include <string>
#include <unistd.h>

namespace hover_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::net::testing::TestServer;

// Grass (green well above red) lit by the outline's red: red strong, green still high, blue low.
bool outline_lit(const std::uint8_t* px) { return px[0] >= 160 && px[1] >= 110 && px[2] < 150 && px[0] > px[1] + 25; }

TEST(HoverOutline, TheActorNearestTheCentreIsOutlinedInTheWorldsPicture) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-hover-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data";
  const fs::path gate = home / "gate";
  const fs::path shots = home / "shots";
  fs::create_directories(data);
  fs::create_directories(gate);
  fs::create_directories(shots);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  // Everyone is in view at once: the player Rowan stands nearest the middle of the picture.
  std::ofstream(gate / "appear") << "go\n";

  const std::string script = orv::net::testing::source_dir() + "/tools/test-server/scripts/actors_in_view.script";
  auto server = TestServer::start({"--account", "tester:secret", "--character", "Hero:0:10", "--spawn", "128,120,0",
                                   "--timeout", "600", "--script", script, "--gate", gate.string()});
  ASSERT_TRUE(server) << "the test server did not start";

  engine::os::SpawnOptions options;
  options.kill_on_drop = true;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env =
      orv::e2e::world_client_env(home, data, server->address(), {{"ORV_HOVER", "1"}, {"ORV_SHOTS", shots.string()}});
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  std::string log = orv::test::read_until(child.value->stderr_fd(), "login: screenshot world.png saved", 300s);
  ASSERT_NE(log.find("login: screenshot world.png saved"), std::string::npos) << log;

  auto bytes = engine::os::read_file((shots / "world.png").string(), 64u << 20);
  ASSERT_TRUE(bytes.ok()) << bytes.error;
  auto image = engine::decode_png(*bytes);
  ASSERT_TRUE(image) << image.error;
  const engine::ImageData& picture = *image.image;
  int lit = 0;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      if (outline_lit(&picture.pixels[(std::size_t(y) * picture.width + x) * 4])) ++lit;
    }
  }
  EXPECT_GE(lit, 10) << "no outline in the picture";

  ::kill(child.value->pid(), SIGTERM);
  log += orv::test::read_until(child.value->stderr_fd(), "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << log;
  fs::remove_all(home);
}

}  // namespace hover_e2e
