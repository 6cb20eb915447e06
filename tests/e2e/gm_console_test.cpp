// The game-master console on the real program: without the server's game-master mark "/gm" is
// refused and the console stays closed; with it "/gm" opens the console, its "/who" goes out and
// the "#who" answers fill the player list (pictured); a click on the bot's row picks him, his
// Info button, the Commands tab's Hide and the item maker's Create (of the kind a click on its
// catalogue picked) leave as their exact chat lines. The item maker shows each catalogue row
// with the item's picture, lights the planned kind's row (the first kind before any pick) and
// pictures the picked item in its editor.
#include "fixtures/bmd_writer.hpp"
#include "fixtures/data_file.hpp"
#include "fixtures/demo_art.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace gm_console_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void type_line(orv::e2e::ScriptedWorld& w, const std::string& text) {
  orv::e2e::send_input(w.input, "key Enter\ntype " + text + "\nkey Enter\n");
}

// Pixels of a box of the picture whose colour differs from `colour` by more than 40 in a channel.
int pixels_unlike(const engine::ImageData& image, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1,
                  const std::uint8_t* colour) {
  return orv::e2e::pixels_in_box(image, x0, x1, y0, y1, [&](const std::uint8_t* p) {
    return std::abs(p[0] - colour[0]) > 40 || std::abs(p[1] - colour[1]) > 40 || std::abs(p[2] - colour[2]) > 40;
  });
}

const std::uint8_t* pixel_at(const engine::ImageData& image, int x, int y) {
  return &image.pixels[(std::size_t(y) * image.width + std::size_t(x)) * 4];
}

TEST(GmConsole, OpensOnlyWithTheMarkListsThePlayersAndSendsItsLines) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "gm_console"));
  // Two named kinds for the item maker's catalogue (it lists named kinds only): the fixtures'
  // sword and a ball that fills its picture. The development script fills the count field.
  std::ofstream(w.data / "Local" / "item_names.txt") << "0 0 Practice Sword\n0 1 Short Sword\n";
  std::vector<std::string> written;
  orv::fixtures::art::MeshMaker ball("gm_ball.jpg");
  orv::fixtures::art::add_blob(ball, {0, 0, 0}, {20, 20, 20}, 8, 12, 0.0f, 0);
  orv::fixtures::put_data_file(w.data, "Item/Sword02.bmd",
                               orv::fixtures::bmd_file_plain(orv::fixtures::art::still_model("ball", {ball.mesh})), written);
  orv::fixtures::put_data_file(w.data, "Item/gm_ball.OZJ",
                               orv::fixtures::art::jpeg(orv::fixtures::art::painted(8, [](float, float) {
                                 return orv::fixtures::art::Rgb(40, 200, 230);
                               })),
                               written);
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "gm_console.script", .env = {{"ORV_GM", "0 set:count=1"}}}));
  ASSERT_TRUE(orv::e2e::enter_world(w));

  type_line(w, "/gm");
  ASSERT_TRUE(orv::e2e::printed(w, "gm: /gm refused, not a GM (no effect 28"));
  orv::e2e::open_gate(w.gate, "gm");
  // The mark arrives at some frame after the gate: ask until the console opens.
  bool opened = false;
  for (int i = 0; i < 20 && !opened; ++i) {
    type_line(w, "/gm");
    opened = w.client.wait_line("gm: console open on Players", 2s);
  }
  ASSERT_TRUE(opened) << w.client.log;
  EXPECT_EQ(w.client.log.find("gm: console open"), w.client.log.rfind("gm: console open")) << "opened once";
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "/who"))) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "gm: /who -> 2 online on server 1: 1 GM, 0 real, 1 AI"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "gm-players"));

  // The bot's row is the second (y 119..132 on the canvas); Info is the third button of the row at 309.
  orv::e2e::click_at(w, 100, 125);
  ASSERT_TRUE(orv::e2e::printed(w, "gm: picked Rowan"));
  orv::e2e::click_at(w, 300, 315);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "/charinfo Rowan"))) << w.client.log;

  // Commands: the tab, the group Self (the seventh), its first command Hide, then Run.
  orv::e2e::click_at(w, 170, 56);
  ASSERT_TRUE(orv::e2e::printed(w, "gm: tab Commands"));
  orv::e2e::click_at(w, 80, 196);
  ASSERT_TRUE(orv::e2e::printed(w, "gm: command Hide (/hide)"));
  orv::e2e::click_at(w, 330, 128);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "/hide"))) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "gm: answer: You are hidden."));

  // Item maker: nothing is picked yet (pictured); a click on the first catalogue row (y 104..126)
  // picks its kind (pictured), and Create sends its line.
  ASSERT_TRUE(orv::e2e::printed(w, "gm: dev step 0 set:count=1"));
  orv::e2e::click_at(w, 266, 56);
  ASSERT_TRUE(orv::e2e::printed(w, "gm: tab Item maker"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "gm-item-maker"));
  orv::e2e::click_at(w, 120, 115);
  ASSERT_TRUE(orv::e2e::printed(w, "gm: item 0/0 Practice Sword takes"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "gm-item-picked"));
  orv::e2e::click_at(w, 270, 349);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "/item 0 0 0 0 0 0 0 0 1"))) << w.client.log;

  // "/gm" again closes it.
  type_line(w, "/gm");
  ASSERT_TRUE(orv::e2e::printed(w, "gm: console closed"));
  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  orv::e2e::keep_picture(w.shots / "gm-players.png", "gm-players.png");
  orv::e2e::keep_picture(w.shots / "gm-item-maker.png", "gm-item-maker.png");
  orv::e2e::keep_picture(w.shots / "gm-item-picked.png", "gm-item-picked.png");
  const auto shot = orv::e2e::read_picture(w.shots / "gm-players.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 640u);

  // The pane is at (20, 24): catalogue row k spans x 28..210 and y 104 + 22 k .. 126 + 22 k, its
  // picture x 31..51 and y 105 + 22 k .. 125 + 22 k; the editor's picture box is x 376..430, y 86..162.
  const auto unpicked = orv::e2e::read_picture(w.shots / "gm-item-maker.png");
  ASSERT_TRUE(unpicked);
  const std::uint8_t* lit_row = pixel_at(*unpicked, 165, 108);
  const std::uint8_t* plain_row = pixel_at(*unpicked, 165, 130);
  EXPECT_GT(lit_row[0], plain_row[0] + 20) << "before any pick the row of kind 0/0 is lit";
  EXPECT_GT(pixels_unlike(*unpicked, 31, 51, 105, 125, lit_row), 5) << "the first row shows its sword";
  EXPECT_GT(pixels_unlike(*unpicked, 31, 51, 127, 147, plain_row), 200) << "the second row shows its ball";
  const auto picked = orv::e2e::read_picture(w.shots / "gm-item-picked.png");
  ASSERT_TRUE(picked);
  EXPECT_GT(pixels_unlike(*picked, 379, 427, 89, 159, pixel_at(*picked, 378, 88)), 50) << "the editor shows the item's picture";
  fs::remove_all(w.home);
}

}  // namespace gm_console_e2e
