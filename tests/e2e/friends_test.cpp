// The messenger on the real program against the test server's letter box (--mailbox) and its
// chat-room server: F opens the friends window, a friend is added and shows online, letters 2, 5
// and 7 of eight are marked and deleted (exactly those three go, however the box renumbers), a
// letter is read and one is sent, and the friends window raised over the bag shows the bag dimmed
// through its see-through body; a chat room with a friend exchanges a line each way (a line sent
// stays in the room's field), keeps its line alive when idle, and comes back in its window
// after its room server closed and reopened.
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

// A rectangle of the window's pixels, (x0, y0) to (x1, y1).
struct Area {
  int x0, y0, x1, y1;
  int pixels() const { return (x1 - x0) * (y1 - y0); }
};
// The windows drawn over the world let it show through; their texts and edges change most of
// their pixels, a field's caret a few.
constexpr Area kWindow{kX, kY, kX + 250, kY + 170};
constexpr Area kAddPane{0, 329, 150, 429}, kAddName{37, 365, 115, 377};
constexpr Area kQuestion{205, 100, 435, 217};
// The letter read and the letter written open at (100, 100); the hero stands right of x 300 and
// his shadow right of x 280, where the idle pose moves pixels.
constexpr Area kLetterPane{100, 100, 300, 280};
constexpr Area kLetterTo{156, 123, 256, 135}, kLetterTitle{156, 138, 340, 150}, kLetterBody{110, 154, 270, 290};
constexpr int kTyped = 30, kRowText = 40, kMarked = 5;
// Where the friends window's letter list, right of its titles, lies over the docked bag's cells.
constexpr Area kOverBag{565, 318, 615, 343};
// Rows i to j (not j) of the friends window's list, and the mark box of row i.
Area rows(int i, int j) { return {kX + 5, kY + 59 + 13 * i, kX + 228, kY + 59 + 13 * j}; }
Area mark_box(int i) { return {kX + 6, kY + 59 + 13 * i + 2, kX + 15, kY + 59 + 13 * i + 11}; }

// The pixels of `area` in the bag's browns (red over green over blue) and in the grass's greens,
// and its mean brightness.
int browns(const engine::ImageData& p, Area a) {
  return orv::e2e::pixels_where(p, a.x0, a.y0, a.x1, a.y1, [](const std::uint8_t* c) { return c[0] > c[1] && c[1] >= c[2] && c[0] > 10; });
}
int greens(const engine::ImageData& p, Area a) {
  return orv::e2e::pixels_where(p, a.x0, a.y0, a.x1, a.y1, [](const std::uint8_t* c) { return c[1] > c[0] + 6 && c[1] > c[2] + 6; });
}
double brightness(const engine::ImageData& p, Area a) {
  long sum = 0;
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) {
      const std::uint8_t* c = &p.pixels[(static_cast<std::size_t>(y) * p.width + static_cast<std::size_t>(x)) * 4];
      sum += c[0] + c[1] + c[2];
    }
  return static_cast<double>(sum) / (3.0 * a.pixels());
}

// Waits for a picture in which `area` differs from `seen` in at least `least` pixels, and keeps
// it in `seen`: the screen shows what the last input did.
::testing::AssertionResult shows(orv::e2e::ScriptedWorld& w, engine::ImageData& seen, Area area, int least,
                                 const char* what) {
  const auto changed = [&](const engine::ImageData& p) {
    if (seen.pixels.empty()) return least;
    if (p.width != seen.width || p.height != seen.height) return 0;
    return orv::e2e::changed_pixels(seen, p, area.x0, area.y0, area.x1, area.y1);
  };
  const auto now = orv::e2e::picture_until(w, "step", [&](const engine::ImageData& p) { return changed(p) >= least; });
  if (!now) return ::testing::AssertionFailure() << "no picture for " << what;
  const int n = changed(*now);
  if (n < least) return ::testing::AssertionFailure() << what << ": " << n << " pixels changed, not " << least;
  seen = *now;
  return ::testing::AssertionSuccess() << what << ": " << n;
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
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.server_args = {"--mailbox", mailbox.string()}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: init 1 friends, 8 letters"));
  // Each step waits for the screen to show what the last one did: a click reaches only what a
  // frame has drawn, and a field takes its Enter only once it has had the keyboard for a frame.
  engine::ImageData seen;
  ASSERT_TRUE(shows(w, seen, {0, 0, 0, 0}, 0, "the world"));

  // A friend added by name shows online.
  orv::e2e::send_input(w.input, "key KeyF\n");
  ASSERT_TRUE(shows(w, seen, kWindow, kWindow.pixels() / 2, "the friends window"));
  const engine::ImageData friends_before = seen;
  orv::e2e::send_input(w.input, button(0));  // Add
  ASSERT_TRUE(shows(w, seen, kAddPane, kAddPane.pixels() / 3, "the add-a-friend box"));
  orv::e2e::send_input(w.input, "type Rowan\n");
  ASSERT_TRUE(shows(w, seen, kAddName, kTyped, "the name typed"));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: added Rowan"));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: Rowan server 5"));
  seen = friends_before;
  ASSERT_TRUE(shows(w, seen, rows(0, 2), kRowText, "Rowan in the list"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "friends-list"));

  // Letters 2, 5 and 7 of eight marked (7 after one step down the list) and deleted.
  orv::e2e::send_input(w.input, click(kX + 5 + 53 + 26, kY + 32));  // the letters tab
  ASSERT_TRUE(shows(w, seen, rows(0, 6), 6 * kRowText, "the letters"));
  orv::e2e::send_input(w.input, click(kX + 10, row_y(1)));
  ASSERT_TRUE(shows(w, seen, mark_box(1), kMarked, "letter 2 marked"));
  orv::e2e::send_input(w.input, click(kX + 10, row_y(4)));
  ASSERT_TRUE(shows(w, seen, mark_box(4), kMarked, "letter 5 marked"));
  orv::e2e::send_input(w.input, click(kX + 250 - 17 + 6, kY + 59 + 86 - 12 + 6));  // the list one down
  ASSERT_TRUE(shows(w, seen, rows(0, 6), 6 * kRowText, "the list one down"));
  orv::e2e::send_input(w.input, click(kX + 10, row_y(5)));
  ASSERT_TRUE(shows(w, seen, mark_box(5), kMarked, "letter 7 marked"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "friends-letters"));
  orv::e2e::send_input(w.input, button(3));  // Delete
  ASSERT_TRUE(shows(w, seen, kQuestion, kQuestion.pixels() / 3, "the question"));
  orv::e2e::send_input(w.input, "key Enter\n");  // yes
  ASSERT_TRUE(orv::e2e::printed(w, "friends: letter 2 deleted"));
  const std::vector<std::string> deletes = orv::e2e::recorded_game_packets(w.record, "c106c800");
  EXPECT_EQ(deletes, (std::vector<std::string>{"c106c8000700", "c106c8000500", "c106c8000200"}))
      << "highest first: a renumbering box never takes a request for another letter";
  EXPECT_EQ(box_titles(mailbox), (std::vector<std::string>{"Letter 1", "Letter 3", "Letter 4", "Letter 6", "Letter 8"}));

  // A letter read: the third row (Letter 4 now) and Read.
  ASSERT_TRUE(shows(w, seen, kQuestion, kQuestion.pixels() / 3, "the question gone"));
  orv::e2e::send_input(w.input, click(kX + 5 + 53 + 26, kY + 32));  // the tab again: the list from its top
  orv::e2e::send_input(w.input, click(kX + 60, row_y(2)));
  ASSERT_TRUE(shows(w, seen, rows(2, 3), kRowText, "the third row chosen"));
  orv::e2e::send_input(w.input, button(1));
  ASSERT_TRUE(orv::e2e::printed(w, "friends: read 3"));
  ASSERT_TRUE(shows(w, seen, kLetterPane, kLetterPane.pixels() / 3, "the letter read"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "letter-read"));

  // A letter written and sent, the letter read closed first (its Close button).
  orv::e2e::send_input(w.input, click(100 + 191 + 25, 100 + 182 - 21 + 7));
  ASSERT_TRUE(shows(w, seen, kLetterPane, kLetterPane.pixels() / 3, "the letter closed"));
  orv::e2e::send_input(w.input, button(0));  // Write
  ASSERT_TRUE(shows(w, seen, kLetterPane, kLetterPane.pixels() / 3, "the letter to write"));
  orv::e2e::send_input(w.input, "type Rowan\n");
  ASSERT_TRUE(shows(w, seen, kLetterTo, kTyped, "the addressee typed"));
  orv::e2e::send_input(w.input, "key Enter\n");  // on to the title, in the frame after
  orv::e2e::send_input(w.input, "type Greetings\n");
  ASSERT_TRUE(shows(w, seen, kLetterTitle, kTyped, "the title typed"));
  orv::e2e::send_input(w.input, "key Enter\n");
  orv::e2e::send_input(w.input, "type Meet me by the merchant at dusk.\n");
  ASSERT_TRUE(shows(w, seen, kLetterBody, kTyped, "the text typed"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "letter-write"));
  orv::e2e::send_input(w.input, click(100 + 17 + 25, 100 + 268 - 21 + 7));  // Send
  ASSERT_TRUE(orv::e2e::printed(w, "friends: letter sent"));
  const std::string box = read_file(mailbox);
  EXPECT_NE(box.find("\"to\": \"Rowan\""), std::string::npos) << box;
  EXPECT_NE(box.find("\"title\": \"Greetings\""), std::string::npos) << box;
  EXPECT_NE(box.find("\"body\": \"Meet me by the merchant at dusk.\""), std::string::npos) << box;

  // The bag (V) opens over the friends window; a press on the friends window's title raises it
  // over the bag, whose cells then show through the see-through body dimmed, in the bag's own
  // browns, not cut out for the world's grass.
  orv::e2e::send_input(w.input, "key KeyV\n");
  const auto bag = orv::e2e::picture_until(w, "bag-over-friends", [](const engine::ImageData& p) {
    return browns(p, kOverBag) > kOverBag.pixels() / 2;
  }, 30s);
  ASSERT_TRUE(bag);
  ASSERT_GT(browns(*bag, kOverBag), kOverBag.pixels() / 2) << "the bag did not open over the friends window";
  orv::e2e::send_input(w.input, click(kX + 20, kY + 12));
  const auto raised = orv::e2e::picture_until(w, "friends-over-bag", [&](const engine::ImageData& p) {
    return orv::e2e::changed_pixels(*bag, p, kOverBag.x0, kOverBag.y0, kOverBag.x1, kOverBag.y1) > kOverBag.pixels() / 2;
  }, 30s);
  ASSERT_TRUE(raised);
  EXPECT_LT(greens(*raised, kOverBag), kOverBag.pixels() / 20) << "the world shows where the bag lies under the friends window";
  EXPECT_GT(browns(*raised, kOverBag), kOverBag.pixels() / 2) << "the bag does not show through the friends window";
  const double bright = brightness(*bag, kOverBag), dimmed = brightness(*raised, kOverBag);
  EXPECT_LT(dimmed, bright * 0.8) << "the bag is not dimmed under the friends window";
  EXPECT_GT(dimmed, bright * 0.2) << "the bag is hidden under the friends window";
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
          .chat_rooms = true,
          .interface_art = true}));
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
  // The line sent stayed in the field: what is typed now goes out after it.
  orv::e2e::send_input(w.input, "type again\nkey Enter\n");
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

  EXPECT_EQ(said(w), (std::vector<std::string>{"hi there", "hi thereagain"}));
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
