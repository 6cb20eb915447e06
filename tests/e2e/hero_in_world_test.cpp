// The hero in the world, on the real program: after entering the generated map with the demo's
// character models, the world's picture shows the hero standing where the camera looks, dressed
// in its class's red tunic.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "net/test_server.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::net::testing::TestServer;

// Reads what the client prints until a line holds `needle` (generous: a sanitized client is slow).
bool wait_line(int fd, std::string& text, const std::string& needle, std::chrono::seconds limit = 300s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (text.find(needle) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

TEST(HeroInWorld, TheHeroStandsWhereTheCameraLooksInItsClothes) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-hero-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data";
  const fs::path shots = home / "shots";
  fs::create_directories(data);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));
  auto server = TestServer::start({"--account", "tester:secret", "--character", "Hero:0:10", "--spawn", "128,120,0",
                                   "--timeout", "900"});
  ASSERT_TRUE(server) << "the test server did not start";

  engine::os::SpawnOptions options;
  options.kill_on_drop = true;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env = orv::e2e::world_client_env(home, data, server->address(), {{"ORV_SHOTS", shots.string()}});
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  std::string log;
  ASSERT_TRUE(wait_line(child.value->stderr_fd(), log, "login: screenshot world.png saved")) << log;
  child.value->kill();
  (void)child.value->wait();

  auto bytes = engine::os::read_file((shots / "world.png").string(), 64u << 20);
  ASSERT_TRUE(bytes.ok()) << bytes.error;
  auto image = engine::decode_png(*bytes);
  ASSERT_TRUE(image) << image.error;
  const engine::ImageData& picture = *image.image;
  ASSERT_EQ(picture.width, 640u);
  // The class-1 tunic is a red (lit, red above 1.6 times green and blue) that neither the generated
  // ground nor its objects have; count it in the middle of the picture, where the camera looks.
  int red = 0;
  for (std::uint32_t y = picture.height / 4; y < picture.height * 3 / 4; ++y) {
    for (std::uint32_t x = picture.width / 4; x < picture.width * 3 / 4; ++x) {
      const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
      if (px[0] > 50 && px[0] * 10 > px[1] * 16 && px[0] * 10 > px[2] * 16) ++red;
    }
  }
  EXPECT_GT(red, 40) << "the hero's tunic is not in the picture";
  orv::e2e::keep_picture(shots / "world.png", "world-hero.png");
  fs::remove_all(home);
}

}  // namespace
