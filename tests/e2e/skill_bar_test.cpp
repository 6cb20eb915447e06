// The skill bar on the real program at 1024 x 768: the test server teaches two skills and keeps
// one on key 1 and the other as the main skill, whose cooldown the ORV_COOLDOWN hook holds half
// run. The data folder has no icon sheets, so the icons are drawn stand-ins: the world's picture
// shows skill 1's cell at key 1's slot with its digit, and skill 3's cell in the current-skill box,
// its lower half shaded.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace skill_bar_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::net::testing::TestServer;

constexpr float kScale = 1.6f;  // the 640 x 480 canvas in a 1024 x 768 window

using Rgb = std::array<int, 3>;

Rgb at_canvas(const engine::ImageData& picture, float u, float v) {
  const auto x = static_cast<std::uint32_t>(u * kScale), y = static_cast<std::uint32_t>(v * kScale);
  const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
  return {px[0], px[1], px[2]};
}

int distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

int sum(const Rgb& c) { return c[0] + c[1] + c[2]; }

// Pixels of the canvas rectangle whose every channel is above `floor`.
int light_pixels(const engine::ImageData& picture, float u0, float v0, float u1, float v1, int floor) {
  int n = 0;
  for (auto y = static_cast<std::uint32_t>(v0 * kScale); y < static_cast<std::uint32_t>(v1 * kScale); ++y)
    for (auto x = static_cast<std::uint32_t>(u0 * kScale); x < static_cast<std::uint32_t>(u1 * kScale); ++x) {
      const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
      if (px[0] > floor && px[1] > floor && px[2] > floor) ++n;
    }
  return n;
}

TEST(SkillBar, StandInIconsSitAtTheirSlotAndTheCoolingSkillIsShaded) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-skill-bar-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data";
  const fs::path shots = home / "shots";
  fs::create_directories(data);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  const std::string script = orv::net::testing::source_dir() + "/tools/test-server/scripts/skill_bar.script";
  auto server = TestServer::start({"--account", "tester:secret", "--character", "Hero:0:10", "--spawn", "128,120,0",
                                   "--timeout", "900", "--script", script});
  ASSERT_TRUE(server) << "the test server did not start";

  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env = orv::e2e::world_client_env(home, data, server->address(),
                                                 {{"ORV_SHOTS", shots.string()}, {"ORV_COOLDOWN", "3:0.5"}});
  for (auto& [name, value] : options.extra_env)
    if (name == "ORV_SIZE") value = "1024x768";
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("skills: current 3")) << client.log;
  ASSERT_TRUE(client.wait_line("skills: cooldown 3 drawn")) << client.log;
  ASSERT_TRUE(client.wait_line("login: screenshot world.png saved")) << client.log;
  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  EXPECT_NE(client.log.find("skills: bar keys show [Some(1), None"), std::string::npos) << client.log;

  auto bytes = engine::os::read_file((shots / "world.png").string(), 64u << 20);
  ASSERT_TRUE(bytes.ok()) << bytes.error;
  auto image = engine::decode_png(*bytes);
  ASSERT_TRUE(image) << image.error;
  const engine::ImageData& picture = *image.image;
  ASSERT_EQ(picture.width, 1024u);
  ASSERT_EQ(picture.height, 768u);
  if (const char* keep = std::getenv("ORV_E2E_SHOTS"); keep != nullptr && *keep != '\0') {
    std::error_code ignored;
    fs::copy_file(shots / "world.png", fs::path(keep) / "skill-bar.png", fs::copy_options::overwrite_existing, ignored);
  }

  // Key 1's icon covers (228, 437)-(248, 465): one fill in its corners (the number is in the
  // middle), another picture just left and right of it.
  const Rgb fill = at_canvas(picture, 230.5f, 440.0f);
  EXPECT_GT(fill[2], fill[0] + 20) << "the stand-in's blue fill";
  for (auto [u, v] : {std::pair{246.0f, 440.0f}, {230.5f, 462.0f}, {246.0f, 462.0f}})
    EXPECT_LT(distance(at_canvas(picture, u, v), fill), 30) << u << "," << v;
  for (auto [u, v] : {std::pair{224.0f, 451.0f}, {251.0f, 451.0f}})
    EXPECT_GT(distance(at_canvas(picture, u, v), fill), 30) << "outside the cell at " << u << "," << v;
  EXPECT_GT(light_pixels(picture, 232.0f, 443.0f, 244.0f, 459.0f, 180), 5) << "the skill's number";
  EXPECT_GT(light_pixels(picture, 243.8f, 457.0f, 252.2f, 468.2f, 180), 2) << "key digit 1";
  // Skill 1 is not cooling: its lower half is as light as its upper half.
  EXPECT_LT(distance(at_canvas(picture, 230.5f, 462.0f), fill), 30);

  // The box's icon (392, 437)-(412, 465): the shade covers the lower half (from 451) only.
  const Rgb upper = at_canvas(picture, 394.0f, 441.0f), lower = at_canvas(picture, 394.0f, 462.0f);
  EXPECT_LT(distance(upper, fill), 30) << "the box's icon above the shade";
  EXPECT_LT(sum(lower) * 10, sum(upper) * 8) << "the shade darkens the lower half";
  EXPECT_LT(distance(at_canvas(picture, 394.0f, 449.0f), fill), 30) << "the shade starts at half height";
  fs::remove_all(home);
}

}  // namespace skill_bar_e2e
