// One play on the real program, with input through the engine's input file: a click walks the
// hero five tiles with echoed steps, a monster appears beside it, the held button fights it until
// the server reports its death, the sword it leaves is taken with Space, and a picture of the next
// monster under the pointer, beside a player with his name box, is kept. The server must have received exactly the packets of that
// play: the steps, the attacks and one pick-up.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace hero_plays_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orv::net::testing::TestServer;

using orv::e2e::recorded_game_packets;
using orv::e2e::send_input;

void open_gate(const fs::path& gate, const char* name) { std::ofstream(gate / name) << "go\n"; }

TEST(HeroPlays, WalksFightsAMonsterAndTakesTheSwordItLeaves) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-plays-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", gate = home / "gate", shots = home / "shots";
  const fs::path record = home / "packets.txt", input = home / "input";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  auto server = orv::e2e::scripted_server("hero_plays.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  // The hovered actor is the one drawn nearest the window's centre, where the pointer goes.
  auto child = orv::e2e::start_world_client(
      home, data, server->address(),
      {{"ORV_HOVER", "1"}, {"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  std::this_thread::sleep_for(2s);  // the camera settles over the hero

  // The walk: one click up and left of the hero, five tiles on open ground.
  send_input(input, "cursor 220 110\npress left\nrelease left\n");
  ASSERT_TRUE(client.wait_line("player: walk to (123, 122) from (128, 120), path 5")) << client.log;
  const auto steps_recorded = [&] {
    const auto sent = recorded_game_packets(record);
    return std::count_if(sent.begin(), sent.end(), [](const std::string& p) { return p.substr(4, 2) == "d4"; });
  };
  for (int i = 0; i < 240 && steps_recorded() < 5; ++i) client.wait_line("\x01never", 1s);
  ASSERT_EQ(steps_recorded(), 5) << client.log;
  std::this_thread::sleep_for(2s);  // the last step is drawn and echoed

  // The fight: the button held on the monster beside the hero until it falls.
  open_gate(gate, "walked");
  ASSERT_TRUE(client.wait_line("actors: monster 1 (257)")) << client.log;
  send_input(input, "cursor 320 240\npress left\n");
  ASSERT_TRUE(client.wait_line("player: click at screen 320,240")) << client.log;
  open_gate(gate, "clicked");
  ASSERT_TRUE(client.wait_line("actors: 257 dies")) << client.log;
  send_input(input, "release left\n");

  // The sword falls where the monster fell; Space takes it.
  ASSERT_TRUE(client.wait_line("drop 5 at [124, 122]: ")) << client.log;
  std::this_thread::sleep_for(2s);
  send_input(input, "key Space\n");
  ASSERT_TRUE(client.wait_line("drops: gone [5]")) << client.log;

  // The picture: the next monster under the pointer, which turns into the attack pointer.
  open_gate(gate, "picked");
  ASSERT_TRUE(client.wait_line("actors: monster 1 (258)")) << client.log;
  ASSERT_TRUE(client.wait_line("Rowan")) << client.log;
  std::this_thread::sleep_for(3s);  // it fades in and the hover settles on it
  send_input(input, "cursor 330 250\nshot hero-plays\n");
  ASSERT_TRUE(client.wait_line("login: screenshot hero-plays.png saved")) << client.log;

  // Exactly the play's packets: five steps from 128,120, the attacks on 257 (three answered,
  // perhaps more paced out before the death arrived) and one pick-up of the sword.
  const std::vector<std::string> sent = recorded_game_packets(record);
  std::vector<std::string> play;
  for (const std::string& p : sent) {
    const std::string code = p.substr(4, 2);
    if (code == "d4" || code == "11" || code == "22") play.push_back(p);
  }
  ASSERT_GE(play.size(), 9u) << client.log;
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(play[i].substr(0, 6), "c107d4") << play[i];
  const std::size_t attacks =
      static_cast<std::size_t>(std::count(play.begin(), play.end(), std::string("c1071101017803")));
  EXPECT_GE(attacks, 3u);
  EXPECT_LE(attacks, 6u);
  EXPECT_EQ(play.size(), 5 + attacks + 1) << "packets beyond the play were sent";
  EXPECT_EQ(play.back(), "c305220005");

  // The picture: the attack pointer (its red blade) stands at the pointer's place, and the hero
  // and the monsters stand on the ground around the middle.
  const auto image = orv::e2e::read_picture(shots / "hero-plays.png");
  ASSERT_TRUE(image) << "the picture cannot be read";
  const engine::ImageData& picture = *image;
  ASSERT_EQ(picture.width, 640u);
  int blade = 0;
  for (std::uint32_t y = 250; y < 274; ++y) {
    for (std::uint32_t x = 330; x < 354; ++x) {
      const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
      if (px[0] >= 200 && px[1] <= 40 && px[2] <= 40) ++blade;
    }
  }
  EXPECT_GT(blade, 30) << "the attack pointer is not in the picture";
  // Rowan's name box: the name row's slate blue, which neither the ground nor the bodies have.
  int name_row = 0;
  for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
    const int r = picture.pixels[i], g = picture.pixels[i + 1], b = picture.pixels[i + 2];
    if (b > g + 10 && g > r + 20 && b - r > 50) ++name_row;
  }
  EXPECT_GT(name_row, 150) << "no name box in the picture";
  orv::e2e::keep_picture(shots / "hero-plays.png", "hero-plays.png");

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace hero_plays_e2e
