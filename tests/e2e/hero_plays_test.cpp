// One play on the real program, with input through the engine's input file: a click walks the
// hero five tiles with echoed steps, a monster appears beside it, the held button fights it until
// the server reports its death, the sword it leaves is taken with Space, and a picture of the next
// monster under the pointer, beside a player with his name box, is kept. The server must have received exactly the packets of that
// play: the steps, the attacks and one pick-up.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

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

using orv::e2e::recorded_game_packets;
using orv::e2e::send_input;

TEST(HeroPlays, WalksFightsAMonsterAndTakesTheSwordItLeaves) {
  orv::e2e::ScriptedWorld w;
  // The hovered actor is the one drawn nearest the window's centre, where the pointer goes.
  ASSERT_TRUE(orv::e2e::start_world(w, "plays", {.script = "hero_plays.script", .env = {{"ORV_HOVER", "1"}}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(2s);  // the camera settles over the hero

  // The walk: one click up and left of the hero, five tiles on open ground.
  send_input(w.input, "cursor 220 110\npress left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: walk to (123, 122) from (128, 120), path 5"));
  const auto steps_recorded = [&] {
    const auto sent = recorded_game_packets(w.record);
    return std::count_if(sent.begin(), sent.end(), [](const std::string& p) { return p.substr(4, 2) == "d4"; });
  };
  for (int i = 0; i < 240 && steps_recorded() < 5; ++i) w.client.wait_line("\x01never", 1s);
  ASSERT_EQ(steps_recorded(), 5) << w.client.log;
  std::this_thread::sleep_for(2s);  // the last step is drawn and echoed

  // The fight: the button held on the monster beside the hero until it falls.
  orv::e2e::open_gate(w.gate, "walked");
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));
  send_input(w.input, "cursor 320 240\npress left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: click at screen 320,240"));
  orv::e2e::open_gate(w.gate, "clicked");
  ASSERT_TRUE(orv::e2e::printed(w, "actors: 257 dies"));
  send_input(w.input, "release left\n");

  // The sword falls where the monster fell; Space takes it.
  ASSERT_TRUE(orv::e2e::printed(w, "drop 5 at [124, 122]: "));
  std::this_thread::sleep_for(2s);
  send_input(w.input, "key Space\n");
  ASSERT_TRUE(orv::e2e::printed(w, "drops: gone [5]"));

  // The picture: the next monster under the pointer, which turns into the attack pointer.
  orv::e2e::open_gate(w.gate, "picked");
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (258)"));
  ASSERT_TRUE(orv::e2e::printed(w, "Rowan"));
  std::this_thread::sleep_for(3s);  // it fades in and the hover settles on it
  send_input(w.input, "cursor 330 250\nshot hero-plays\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot hero-plays.png saved"));

  // Exactly the play's packets: five steps from 128,120, the attacks on 257 (three answered,
  // perhaps more paced out before the death arrived) and one pick-up of the sword.
  const std::vector<std::string> sent = recorded_game_packets(w.record);
  std::vector<std::string> play;
  for (const std::string& p : sent) {
    const std::string code = p.substr(4, 2);
    if (code == "d4" || code == "11" || code == "22") play.push_back(p);
  }
  ASSERT_GE(play.size(), 9u) << w.client.log;
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(play[i].substr(0, 6), "c107d4") << play[i];
  const std::size_t attacks =
      static_cast<std::size_t>(std::count(play.begin(), play.end(), std::string("c1071101017803")));
  EXPECT_GE(attacks, 3u);
  EXPECT_LE(attacks, 6u);
  EXPECT_EQ(play.size(), 5 + attacks + 1) << "packets beyond the play were sent";
  EXPECT_EQ(play.back(), "c305220005");

  // The picture: the attack pointer (its red blade) stands at the pointer's place, and the hero
  // and the monsters stand on the ground around the middle.
  const auto image = orv::e2e::read_picture(w.shots / "hero-plays.png");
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
  orv::e2e::keep_picture(w.shots / "hero-plays.png", "hero-plays.png");

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace hero_plays_e2e
