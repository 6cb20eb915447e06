// The game-master console on the real program: without the server's game-master mark "/gm" is
// refused and the console stays closed; with it "/gm" opens the console, its "/who" goes out and
// the "#who" answers fill the player list (pictured); a click on the bot's row picks him, his
// Info button, the Commands tab's Hide and the item maker's Create (of the kind the
// development script picked) leave as their exact chat lines.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace gm_console_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void type_line(orv::e2e::ScriptedWorld& w, const std::string& text) {
  orv::e2e::send_input(w.input, "key Enter\ntype " + text + "\nkey Enter\n");
}

TEST(GmConsole, OpensOnlyWithTheMarkListsThePlayersAndSendsItsLines) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "gm_console", {.script = "gm_console.script", .env = {{"ORV_GM", "0 item:0/0"}}}));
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

  // Item maker: the development script picked kind 0/0 on entering the world (the catalogue
  // lists named kinds only, and the generated data names none); Create sends its line.
  ASSERT_TRUE(orv::e2e::printed(w, "gm: dev step 0 item:0/0"));
  orv::e2e::click_at(w, 266, 56);
  ASSERT_TRUE(orv::e2e::printed(w, "gm: tab Item maker"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "gm-item-maker"));
  orv::e2e::click_at(w, 270, 349);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "/item 0 0 0 0 0 0 0 0 1"))) << w.client.log;

  // "/gm" again closes it.
  type_line(w, "/gm");
  ASSERT_TRUE(orv::e2e::printed(w, "gm: console closed"));
  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  orv::e2e::keep_picture(w.shots / "gm-players.png", "gm-players.png");
  orv::e2e::keep_picture(w.shots / "gm-item-maker.png", "gm-item-maker.png");
  const auto shot = orv::e2e::read_picture(w.shots / "gm-players.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 640u);
  fs::remove_all(w.home);
}

}  // namespace gm_console_e2e
