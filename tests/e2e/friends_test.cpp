// The messenger on the real program against the test server's letter box (--mailbox) and its
// chat-room server: F opens the friends window, a friend is added and shows online, letters 2, 5
// and 7 of eight are marked and deleted (exactly those three go, however the box renumbers), a
// letter is read and one is sent; a chat room with a friend exchanges a line each way, keeps its
// line alive when idle, and comes back in its window after its room server closed and reopened.
#include "net/config.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace friends_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The friends window opens at (390, 259), 250 x 170; the window is 640 x 480, one pixel a unit.
constexpr int kX = 390, kY = 259;

std::string click(int x, int y) {
  return "cursor " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nrelease left\n";
}
// The centre of row i of the friends window's list (the text part; the mark box is at x 400).
int row_y(int i) { return kY + 59 + 13 * i + 6; }
// The centre of the friends window's bottom button j (0..3).
std::string button(int j) { return click(kX + 7 + 51 * j + 25, kY + 150 + 7); }

std::size_t count_of(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The letter box as the server holds it now: the titles of its letters, in order.
std::vector<std::string> box_titles(const fs::path& mailbox) {
  const std::string text = read_file(mailbox);
  const auto letters = text.find("\"letters\"");
  const auto sent = text.find("\"sent\"");
  std::vector<std::string> titles;
  static const std::regex title("\"title\": \"([^\"]*)\"");
  const std::string part = text.substr(letters, sent == std::string::npos ? std::string::npos : sent - letters);
  for (std::sregex_iterator it(part.begin(), part.end(), title), end; it != end; ++it) titles.push_back((*it)[1]);
  return titles;
}

void write_mailbox(const fs::path& path, const std::string& friends, int letters) {
  std::ofstream out(path);
  out << "{\"box\": 50, \"friends\": " << friends << ", \"online\": {\"Rowan\": 5}, \"letters\": [";
  for (int i = 1; i <= letters; ++i)
    out << (i > 1 ? ", " : "") << "{\"sender\": \"Rowan\", \"date\": \"2026-01-0" << (i % 9 + 1) << " 10:2" << i % 10
        << "\", \"title\": \"Letter " << i << "\", \"text\": \"This is letter " << i
        << ". The wolves are east of the entry and the boars to the south.\", \"state\": 1}";
  out << "], \"sent\": []}";
}

TEST(Friends, AFriendIsAddedLettersAreDeletedReadAndSent) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "friends"));
  const fs::path mailbox = w.home / "mailbox.json";
  write_mailbox(mailbox, "[[\"Wren\", 0]]", 8);
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.server_args = {"--mailbox", mailbox.string()}}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: init 1 friends, 8 letters"));
  std::this_thread::sleep_for(1s);

  // A friend added by name shows online.
  orv::e2e::send_input(w.input, "key KeyF\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, button(0));  // Add
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "type Rowan\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: added Rowan"));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: Rowan server 5"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "friends-list"));

  // Letters 2, 5 and 7 of eight marked (7 after one step down the list) and deleted.
  orv::e2e::send_input(w.input, click(kX + 5 + 53 + 26, kY + 32));  // the letters tab
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, click(kX + 10, row_y(1)));
  orv::e2e::send_input(w.input, click(kX + 10, row_y(4)));
  orv::e2e::send_input(w.input, click(kX + 250 - 17 + 6, kY + 59 + 86 - 12 + 6));  // the list one down
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, click(kX + 10, row_y(5)));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "friends-letters"));
  orv::e2e::send_input(w.input, button(3));  // Delete
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "key Enter\n");  // yes
  ASSERT_TRUE(orv::e2e::printed(w, "friends: letter 2 deleted"));
  const std::vector<std::string> deletes = orv::e2e::recorded_game_packets(w.record, "c106c800");
  EXPECT_EQ(deletes, (std::vector<std::string>{"c106c8000700", "c106c8000500", "c106c8000200"}))
      << "highest first: a renumbering box never takes a request for another letter";
  EXPECT_EQ(box_titles(mailbox), (std::vector<std::string>{"Letter 1", "Letter 3", "Letter 4", "Letter 6", "Letter 8"}));

  // A letter read: the third row (Letter 4 now) and Read.
  orv::e2e::send_input(w.input, click(kX + 5 + 53 + 26, kY + 32));  // the tab again: the list from its top
  orv::e2e::send_input(w.input, click(kX + 60, row_y(2)));
  orv::e2e::send_input(w.input, button(1));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: read 3"));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "letter-read"));

  // A letter written and sent, the letter read closed first (its Close button).
  orv::e2e::send_input(w.input, click(100 + 191 + 25, 100 + 182 - 21 + 7));
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, button(0));  // Write
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "type Rowan\nkey Enter\n");
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "type Greetings\nkey Enter\n");
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "type Meet me by the merchant at dusk.\n");
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "letter-write"));
  orv::e2e::send_input(w.input, click(100 + 17 + 25, 100 + 268 - 21 + 7));  // Send
  ASSERT_TRUE(orv::e2e::printed(w, "friends: letter sent"));
  const std::string box = read_file(mailbox);
  EXPECT_NE(box.find("\"to\": \"Rowan\""), std::string::npos) << box;
  EXPECT_NE(box.find("\"title\": \"Greetings\""), std::string::npos) << box;
  EXPECT_NE(box.find("\"body\": \"Meet me by the merchant at dusk.\""), std::string::npos) << box;
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(w.client.log.find("Meet me by the merchant"), std::string::npos) << "the letters' texts stay out of the log";
  EXPECT_EQ(w.client.log.find("This is letter"), std::string::npos);

  for (const char* name : {"friends-list", "friends-letters", "letter-read", "letter-write"})
    orv::e2e::keep_picture(w.shots / (std::string(name) + ".png"), std::string(name) + ".png");
  fs::remove_all(w.home);
}

// The text of the lines the client said in its rooms, from the chat packets the server recorded.
std::vector<std::string> said(orv::e2e::ScriptedWorld& w) {
  const auto key = orv::net::load_net_config()->chat_line_key;
  std::vector<std::string> out;
  for (const std::string& line : w.server->recorded("chat")) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in(line);
    for (std::string b; in >> b;) bytes.push_back(static_cast<std::uint8_t>(std::stoi(b, nullptr, 16)));
    if (bytes.size() < 5 || bytes[0] != 0xC1 || bytes[2] != 0x04) continue;
    std::string text;
    for (std::size_t i = 0; i < bytes[4] && 5 + i < bytes.size(); ++i) text += static_cast<char>(bytes[5 + i] ^ key[i % 3]);
    out.push_back(text);
  }
  return out;
}

std::size_t recorded_count(orv::e2e::ScriptedWorld& w, const std::string& prefix) {
  std::size_t n = 0;
  for (const std::string& line : w.server->recorded("chat")) n += line.rfind(prefix, 0) == 0;
  return n;
}

TEST(Friends, AChatRoomTalksBothWaysAndComesBackAfterItsServerClosed) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "chatroom"));
  const fs::path mailbox = w.home / "mailbox.json";
  write_mailbox(mailbox, "[[\"Rowan\", 5]]", 0);
  ASSERT_TRUE(orv::e2e::start_world_run(
      w, {.script = "chat_room.script",
          .env = {{"ORV_LOG_FILTER", "info,orv_client::friends=debug"}},
          .server_args = {"--mailbox", mailbox.string(), "--chat-member", "Rowan", "--chat-member", "Hero", "--chat-reply",
                          "hello back"},
          .chat_rooms = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: init 1 friends"));
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(w.input, "key KeyF\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, click(kX + 60, row_y(0)));
  orv::e2e::send_input(w.input, button(2));  // Chat
  ASSERT_TRUE(orv::e2e::printed(w, "friends: chat room with Rowan asked"));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 7 members"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "type hi there\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 7: Hero: hi there")) << "the room server's echo";
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 7: Rowan: hello back"));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatroom-talk"));

  // Fifteen seconds without a line: the keep-alive.
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (recorded_count(w, "c1 03 05") == 0 && std::chrono::steady_clock::now() < deadline)
    w.client.wait_line("\x01never", 1s);
  EXPECT_GE(recorded_count(w, "c1 03 05"), 1u);

  // The room server goes and comes back: the room rejoins its window with its lines.
  orv::e2e::open_gate(w.gate, "chat-drop");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 7 connection closed"));
  orv::e2e::open_gate(w.gate, "chat-back");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: window chat_room0 rejoins: room 7 -> 8"));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 8 members"));
  std::string erase;
  for (int i = 0; i < 8; ++i) erase += "key Backspace\n";
  orv::e2e::send_input(w.input, erase + "type again\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 8: Rowan: hello back"));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatroom-back"));

  // The system menu over the room: the room lies whole under it, nothing of it mixed into the
  // menu (the room's own stacking numbers are above the menu's). A click on the meadow takes the
  // keyboard from the room's line; Esc closes the friends window, then opens the menu; the room
  // stays. A second Esc closes the menu.
  const auto menu_opened = [&](std::size_t times) {
    for (int i = 0; i < 6 && count_of(w.client.log, "windows: Esc opens the system menu") < times; ++i) {
      orv::e2e::send_input(w.input, "key Escape\n");
      for (int k = 0; k < 4; ++k) w.client.drain(200);
    }
    return count_of(w.client.log, "windows: Esc opens the system menu") >= times;
  };
  orv::e2e::send_input(w.input, click(560, 150));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(menu_opened(1)) << w.client.log.substr(w.client.log.size() > 3000 ? w.client.log.size() - 3000 : 0);
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatroom-under-menu"));
  orv::e2e::send_input(w.input, "key Escape\n");
  std::this_thread::sleep_for(500ms);

  // The room window's leave button (the title's right cross): the goodbye goes out before the
  // room's line closes.
  orv::e2e::send_input(w.input, click(100 + 250 - 16 + 4, 100 + 8 + 4));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: left room 8"));
  const auto goodbye = std::chrono::steady_clock::now() + 30s;
  while (recorded_count(w, "c1 03 01") == 0 && std::chrono::steady_clock::now() < goodbye) w.client.wait_line("\x01never", 1s);
  EXPECT_EQ(recorded_count(w, "c1 03 01"), 1u) << "the room's goodbye";
  // The same menu without the room, to compare with.
  ASSERT_TRUE(menu_opened(2));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "menu-alone"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));

  EXPECT_EQ(said(w), (std::vector<std::string>{"hi there", "again"}));
  EXPECT_EQ(recorded_count(w, "c1 10 00 00 07 00"), 1u);
  EXPECT_EQ(recorded_count(w, "c1 10 00 00 08 00"), 1u);
  EXPECT_EQ(w.client.log.find("info orv_client::friends: friends: room 7: Rowan: hello"), std::string::npos)
      << "the lines only at debug level";
  orv::e2e::keep_picture(w.shots / "chatroom-talk.png", "chatroom-talk.png");
  orv::e2e::keep_picture(w.shots / "chatroom-back.png", "chatroom-back.png");
  orv::e2e::keep_picture(w.shots / "chatroom-under-menu.png", "chatroom-under-menu.png");
  orv::e2e::keep_picture(w.shots / "menu-alone.png", "menu-alone.png");
  const auto under = orv::e2e::read_picture(w.shots / "chatroom-under-menu.png");
  const auto alone = orv::e2e::read_picture(w.shots / "menu-alone.png");
  ASSERT_TRUE(under && alone);
  // Where the room (100, 100)-(350, 270) and the menu (205, 100)-(435, 372) overlap, the menu looks
  // as it does without the room; beside the menu the room shows.
  // (The menu's back lets a trace of the meadow through, which moved with the hero's walk.)
  EXPECT_LT(orv::e2e::changed_on_canvas(*alone, *under, 215, 130, 345, 265), 60) << "the room shows through the menu";
  EXPECT_GT(orv::e2e::changed_on_canvas(*alone, *under, 105, 125, 200, 265), 2000) << "no room beside the menu";
  fs::remove_all(w.home);
}

}  // namespace friends_e2e
