// The chat on the real program: the server's whisper, public, party, guild and alliance lines, a
// global post, an NPC's speech, a system notice and an announcement arrive (the chat box, the
// system box, the centre lines and the balloons change the picture); a line typed in the world,
// a stat command, a macro (defined from the chat line, saved in macro.txt, sent with Alt and its
// digit) and a whisper leave as the exact packets the server records.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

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

// Pixels of a canvas rectangle (640x480 canvas fitted to the picture, centred across) that differ
// by more than 90 in the sum of their channels.
int changed_in(const engine::ImageData& before, const engine::ImageData& after, float cx0, float cy0, float cx1, float cy1) {
  const float scale = std::min(after.width / 640.0f, after.height / 480.0f);
  const float left = (after.width - 640.0f * scale) / 2.0f;
  const auto x0 = static_cast<std::uint32_t>(left + cx0 * scale), x1 = static_cast<std::uint32_t>(left + cx1 * scale);
  const auto y0 = static_cast<std::uint32_t>(cy0 * scale), y1 = static_cast<std::uint32_t>(cy1 * scale);
  int count = 0;
  for (std::uint32_t y = y0; y < std::min(y1, after.height); ++y) {
    for (std::uint32_t x = x0; x < std::min(x1, after.width); ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * after.width + x) * 4;
      const std::uint8_t* was = &before.pixels[at];
      const std::uint8_t* is = &after.pixels[at];
      if (std::abs(int(is[0]) - int(was[0])) + std::abs(int(is[1]) - int(was[1])) + std::abs(int(is[2]) - int(was[2])) > 90) ++count;
    }
  }
  return count;
}

// The hex of a chat-style packet the client sends: C1, size, code, the 10-byte name, the text, 00.
std::string chat_hex(unsigned code, const std::string& name, const std::string& text) {
  std::string bytes;
  bytes += static_cast<char>(0xC1);
  bytes += static_cast<char>(14 + text.size());
  bytes += static_cast<char>(code);
  bytes += name + std::string(10 - name.size(), '\0');
  bytes += text;
  bytes += '\0';
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += std::string{digits[c >> 4], digits[c & 15]};
  return hex;
}

bool recorded(const fs::path& record, const std::string& hex) {
  const auto packets = orv::e2e::recorded_game_packets(record);
  return std::find(packets.begin(), packets.end(), hex) != packets.end();
}

// Waits until the server recorded the packet (it writes the record as packets come).
bool wait_recorded(const fs::path& record, const std::string& hex) {
  for (int i = 0; i < 600; ++i) {
    if (recorded(record, hex)) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

TEST(Chat, LinesArriveAndShowAndTypedLinesLeaveAsTheirPackets) {
  const fs::path home = fs::temp_directory_path() / ("orv-e2e-chat-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "data", gate = home / "gate", shots = home / "shots";
  const fs::path record = home / "packets.txt", input = home / "input";
  for (const fs::path& dir : {data, gate, shots}) fs::create_directories(dir);
  ASSERT_TRUE(orv::e2e::write_fixtures(data));

  auto server = orv::e2e::scripted_server("chat.script", record, gate);
  ASSERT_TRUE(server) << "the test server did not start";
  auto child = orv::e2e::start_world_client(home, data, server->address(),
                                            {{"ORV_INPUT_FILE", input.string()}, {"ORV_SHOTS", shots.string()}});
  ASSERT_TRUE(child.ok()) << child.error;
  orv::e2e::ClientOutput client{child.value->stderr_fd()};
  ASSERT_TRUE(client.wait_line("chat: the chat panel is spawned")) << client.log;
  ASSERT_TRUE(client.wait_line("login: in the world")) << client.log;
  ASSERT_TRUE(client.wait_line("world: loading screen lifted")) << client.log;
  std::ofstream(gate / "people") << "go\n";
  std::this_thread::sleep_for(4s);  // Rowan and the baker fade in; the entry notices settle
  ASSERT_TRUE(client.wait_line("chat: a system line expired, 0 left")) << client.log;
  orv::e2e::send_input(input, "shot chat-before\n");
  ASSERT_TRUE(client.wait_line("login: screenshot chat-before.png saved")) << client.log;

  std::ofstream(gate / "talk") << "go\n";
  ASSERT_TRUE(client.wait_line("chat: whisper from Ysolde (25 bytes)")) << client.log;
  ASSERT_TRUE(client.wait_line("chat: Rowan's balloon, 1 row(s)")) << client.log;
  ASSERT_TRUE(client.wait_line("chat: post in #selling from Ysolde")) << client.log;
  ASSERT_TRUE(client.wait_line("chat: notice 0 A siege begins at noon!")) << client.log;
  EXPECT_EQ(client.log.find("meet me at the well"), std::string::npos) << "a whisper's words reached the log";
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(input, "shot chat-talk\n");
  ASSERT_TRUE(client.wait_line("login: screenshot chat-talk.png saved")) << client.log;

  const auto before = orv::e2e::read_picture(shots / "chat-before.png");
  const auto talk = orv::e2e::read_picture(shots / "chat-talk.png");
  ASSERT_TRUE(before && talk) << "a picture cannot be read";
  ASSERT_EQ(before->width, talk->width);
  EXPECT_GT(changed_in(*before, *talk, 4, 290, 281, 380), 1500) << "the chat box shows no lines";
  EXPECT_GT(changed_in(*before, *talk, 4, 82, 284, 94), 300) << "the system box shows no notice";
  EXPECT_GT(changed_in(*before, *talk, 300, 300, 600, 313), 150) << "no centre line";
  EXPECT_GT(changed_in(*before, *talk, 200, 100, 440, 250), 300) << "no balloon over the speakers";
  orv::e2e::keep_picture(shots / "chat-talk.png", "chat-talk.png");

  // A line typed in the world, a stat command and a macro's definition.
  orv::e2e::send_input(input, "key Enter\ntype hello world\nkey Enter\n");
  ASSERT_TRUE(wait_recorded(record, chat_hex(0x00, "Hero", "hello world"))) << client.log;
  orv::e2e::send_input(input, "key Enter\ntype /addstr 5\nkey Enter\n");
  ASSERT_TRUE(wait_recorded(record, chat_hex(0x00, "Hero", "/add str 5"))) << client.log;
  orv::e2e::send_input(input, "key Enter\ntype /3 good hunting\nkey Enter\n");
  ASSERT_TRUE(client.wait_line("chat: macro 3 = (12 bytes)")) << client.log;
  const fs::path macros = home / "user" / "orv-client" / "macro.txt";
  for (int i = 0; i < 100 && !fs::exists(macros); ++i) std::this_thread::sleep_for(100ms);  // saved right after the line
  std::ifstream saved(macros);
  const std::string file_text((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_EQ(file_text, "\n\ngood hunting\n\n\n\n\n\n\n");
  struct stat st{};
  ASSERT_EQ(::stat(macros.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  orv::e2e::send_input(input, "press AltLeft\nkey Digit3\n");
  ASSERT_TRUE(client.wait_line("chat: macro 3 says (12 bytes)")) << client.log;
  orv::e2e::send_input(input, "release AltLeft\n");
  ASSERT_TRUE(wait_recorded(record, chat_hex(0x00, "Hero", "good hunting"))) << client.log;

  // The chat line open in frame mode (every line of the page, the background and the scroll bar)
  // with a whisper being typed, for the panel's picture; then it goes.
  // (The line opens a frame before the Tab: Tab on a closed line is the map's key.)
  orv::e2e::send_input(input, "key Enter\nkey F5\n");
  orv::e2e::send_input(input, "key Tab\ntype Ysolde\nkey Tab\ntype see you at the well\n");
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(input, "shot chat-panel\n");
  ASSERT_TRUE(client.wait_line("login: screenshot chat-panel.png saved")) << client.log;
  orv::e2e::keep_picture(shots / "chat-panel.png", "chat-panel.png");
  const auto typing = orv::e2e::read_picture(shots / "chat-panel.png");
  ASSERT_TRUE(typing);
  EXPECT_GT(changed_in(*talk, *typing, 0, 382, 281, 429), 1500) << "the input row does not show";
  orv::e2e::send_input(input, "key Enter\n");
  ASSERT_TRUE(wait_recorded(record, chat_hex(0x02, "Ysolde", "see you at the well"))) << client.log;

  ::kill(child.value->pid(), SIGTERM);
  client.log += orv::test::read_until(client.fd, "\n(end of stream)", 120s);
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << client.log;
  fs::remove_all(home);
}

}  // namespace chat_e2e
