// The chat on the real program: the server's whisper, public, party, guild and alliance lines, a
// global post, an NPC's speech, a system notice and an announcement arrive (the chat box, the
// system box, the centre lines and the balloons change the picture); a line typed in the world,
// a stat command, a macro (defined from the chat line, saved in macro.txt, sent with Alt and its
// digit), a whisper and the developer switch's scripted line (ORV_SAY) leave as the exact packets
// the server records; the hero does not turn after the pointer while a line is typed.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace chat_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(Chat, LinesArriveAndShowAndTypedLinesLeaveAsTheirPackets) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "chat", {.script = "chat.script", .env = {{"ORV_SAY", "scripted hello"}}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  orv::e2e::open_gate(w.gate, "people");
  std::this_thread::sleep_for(4s);  // Rowan and the baker fade in; the entry notices settle
  ASSERT_TRUE(orv::e2e::printed(w, "chat: a system line expired, 0 left"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "chat-before"));

  orv::e2e::open_gate(w.gate, "talk");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: whisper from Ysolde (25 bytes)"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: Rowan : (16 bytes)"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: post in #selling from Ysolde"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: notice 0 A siege begins at noon!"));
  EXPECT_EQ(w.client.log.find("meet me at the well"), std::string::npos) << "a whisper's words reached the log";
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chat-talk"));

  const auto before = orv::e2e::read_picture(w.shots / "chat-before.png");
  const auto talk = orv::e2e::read_picture(w.shots / "chat-talk.png");
  ASSERT_TRUE(before && talk) << "a picture cannot be read";
  ASSERT_EQ(before->width, talk->width);
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *talk, 4, 290, 281, 380), 1500) << "the chat box shows no lines";
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *talk, 4, 82, 284, 94), 300) << "the system box shows no notice";
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *talk, 300, 300, 600, 313), 150) << "no centre line";
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *talk, 200, 100, 440, 250), 300) << "no balloon over the speakers";
  orv::e2e::keep_picture(w.shots / "chat-talk.png", "chat-talk.png");

  // The scripted line went out once the character was known.
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "scripted hello"))) << w.client.log;
  EXPECT_EQ(w.client.log.find("scripted hello"), std::string::npos) << "the scripted line's words reached the log";

  // A line typed in the world, a stat command and a macro's definition. The standing hero turns
  // toward the pointer's side once it has stayed there 1.6 s (C1 05 18), but not while the player
  // types: the pointer moved to the other side while the line is written turns him only once the
  // line is sent.
  const auto turns = [&] { return orv::e2e::recorded_game_packets(w.record, "c10518").size(); };
  orv::e2e::send_input(w.input, "cursor 200 180\n");
  std::this_thread::sleep_for(2500ms);
  const std::size_t turned = turns();
  orv::e2e::send_input(w.input, "key Enter\ntype hello world\ncursor 440 180\n");
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(turns(), turned) << "the hero turned after the pointer while the chat line held the keyboard";
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "hello world"))) << w.client.log;
  for (int i = 0; i < 40 && turns() == turned; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(turns(), turned + 1) << "the line sent, the hero turns toward the pointer";
  orv::e2e::send_input(w.input, "key Enter\ntype /addstr 5\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "/add str 5"))) << w.client.log;
  orv::e2e::send_input(w.input, "key Enter\ntype /3 good hunting\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: macro 3 = (12 bytes)"));
  const fs::path macros = w.home / "user" / "orv-client" / "macro.txt";
  for (int i = 0; i < 100 && !fs::exists(macros); ++i) std::this_thread::sleep_for(100ms);  // saved right after the line
  std::ifstream saved(macros);
  const std::string file_text((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_EQ(file_text, "\n\ngood hunting\n\n\n\n\n\n\n");
  struct stat st{};
  ASSERT_EQ(::stat(macros.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  orv::e2e::send_input(w.input, "press AltLeft\nkey Digit3\n");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: macro 3 says (12 bytes)"));
  orv::e2e::send_input(w.input, "release AltLeft\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "good hunting"))) << w.client.log;

  // The chat line open in frame mode (every line of the page, the background and the scroll bar)
  // with a whisper being typed, for the panel's picture; then it goes.
  // (The line opens a frame before the Tab: Tab on a closed line is the map's key.)
  orv::e2e::send_input(w.input, "key Enter\nkey F5\n");
  orv::e2e::send_input(w.input, "key Tab\ntype Ysolde\nkey Tab\ntype see you at the well\n");
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chat-panel"));
  orv::e2e::keep_picture(w.shots / "chat-panel.png", "chat-panel.png");
  const auto typing = orv::e2e::read_picture(w.shots / "chat-panel.png");
  ASSERT_TRUE(typing);
  EXPECT_GT(orv::e2e::changed_on_canvas(*talk, *typing, 0, 382, 281, 429), 1500) << "the input row does not show";
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x02, "Ysolde", "see you at the well"))) << w.client.log;

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace chat_e2e
