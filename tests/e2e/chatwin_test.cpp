// The chat window on the real program against the test server and its web front: lines of every
// kind arrive in the window's views, a right click on a name opens the whisper thread and a line
// typed in the window leaves as its exact packet; the history survives a restart of the client
// for that character only, and a purge from the front removes exactly its lines from the file
// and the window. The phone sheet's and the desktop window's pictures for the documentation. On a
// phone's split column a whisper thread shows its head and its name menu, and the input line
// types at the sheet's text size, keeping the end of a long line in sight.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace chatwin_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool file_holds(const fs::path& p, const std::string& text) {
  for (int i = 0; i < 300; ++i) {
    if (read_all(p).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Another client against the world's server (the first one has stopped), in the same home.
::testing::AssertionResult start_client(orv::e2e::ScriptedWorld& world, const std::string& pick,
                                        std::vector<engine::os::EnvVar> env, const std::string& size) {
  engine::os::SpawnOptions spawn;
  spawn.kill_on_drop = true;
  spawn.in = engine::os::Stdio::null;
  spawn.err = engine::os::Stdio::pipe;
  spawn.extra_env = orv::e2e::world_client_env(world.home, world.data, world.server->address(), {}, pick);
  for (auto& [name, value] : spawn.extra_env)
    if (name == "ORV_SIZE") value = size;
  spawn.extra_env.push_back({"ORV_INPUT_FILE", world.input.string()});
  spawn.extra_env.push_back({"ORV_SHOTS", world.shots.string()});
  spawn.extra_env.insert(spawn.extra_env.end(), env.begin(), env.end());
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, spawn);
  if (!child.ok()) return ::testing::AssertionFailure() << child.error;
  world.child = std::move(*child.value);
  world.client = {};
  world.client.fd = world.child->stderr_fd();
  return ::testing::AssertionSuccess();
}

std::vector<engine::os::EnvVar> front_env(const orv::e2e::ScriptedWorld& w) {
  return {{"ORV_FRONT", "127.0.0.1:" + std::to_string(w.server->front_port)}, {"ORV_CHAT", "1"}};
}

TEST(ChatWindow, LinesArriveANameOpensItsThreadAndATypedLineLeaves) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "chatwin"));
  orv::e2e::WorldOptions options{.script = "chatwin.script", .size = "1024x768", .interface_art = true};
  ASSERT_TRUE(orv::e2e::start_world_run(w, options));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatwin-before"));
  orv::e2e::send_input(w.input, "key KeyY\n");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: window opened"));
  orv::e2e::open_gate(w.gate, "talk");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: whisper from Ysolde"));
  const fs::path history = w.home / "user" / "orv-client" / "chat" / "Hero.txt";
  ASSERT_TRUE(file_holds(history, "L\tw\tYsolde\tYsolde\tpsst, meet me at the well")) << read_all(history);
  std::string letters;
  for (const std::string& r : orv::e2e::chat_history_lines(history)) letters += r[2];
  for (char c : std::string("gpulnsw")) EXPECT_NE(letters.find(c), std::string::npos) << "no line of channel letter " << c << ": " << letters;
  struct stat st{};
  ASSERT_EQ(::stat(history.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(history.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(w.client.log.find("meet me at the well"), std::string::npos) << "a whisper's words reached the log";

  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatwin-desktop"));
  const auto before = orv::e2e::read_picture(w.shots / "chatwin-before.png");
  const auto open = orv::e2e::read_picture(w.shots / "chatwin-desktop.png");
  ASSERT_TRUE(before && open);
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *open, 118, 87, 473, 369), 20000) << "the list shows no lines";
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *open, 13, 71, 117, 200), 3000) << "no view column";
  {
    // The view column's head band ("Channels", canvas (18, 71)-(122, 84)) in its sRGB (53, 49, 48),
    // not the paler colour those bytes make as a linear value.
    const std::uint8_t* band = &open->pixels[(std::size_t(122) * open->width + 150) * 4];
    EXPECT_NEAR(band[0], 53, 3);
    EXPECT_NEAR(band[1], 49, 3);
    EXPECT_NEAR(band[2], 48, 3);
  }
  orv::e2e::keep_picture(w.shots / "chatwin-desktop.png", "chatwin-desktop.png");

  // A wheel notch up over the list shows older lines; a notch down shows the newest again, as
  // they were.
  orv::e2e::send_input(w.input, "cursor 480 400\n");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatwin-still"));
  orv::e2e::send_input(w.input, "wheel 1\n");
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatwin-older"));
  orv::e2e::send_input(w.input, "wheel -1\n");
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatwin-newest"));
  const auto still = orv::e2e::read_picture(w.shots / "chatwin-still.png");
  const auto older = orv::e2e::read_picture(w.shots / "chatwin-older.png");
  const auto newest = orv::e2e::read_picture(w.shots / "chatwin-newest.png");
  ASSERT_TRUE(still && older && newest);
  EXPECT_GT(orv::e2e::changed_on_canvas(*still, *older, 118, 87, 466, 369), 1500) << "the wheel did not scroll the list";
  EXPECT_LT(orv::e2e::changed_on_canvas(*still, *newest, 118, 87, 466, 369), 20) << "the list did not come back to its newest line";

  // The newest line is Ysolde's whisper: her name heads it just above the list's last row
  // (canvas 128, 350; 1.6 pixels a unit at 1024 x 768).
  orv::e2e::send_input(w.input, "cursor 205 560\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "press right\nrelease right\n");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: right-click on Ysolde: its thread"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: the window's line has the keyboard"));
  orv::e2e::send_input(w.input, "type see you there\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x02, "Ysolde", "see you there"))) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "chat: whisper to Ysolde (13 bytes)"));

  // Mid-conversation her answer comes with a system notice right behind it, and the window's
  // close button ends the client at once: every line of the conversation is in the history the
  // next start reads (the notice would wait 5 s for the autosave).
  orv::e2e::open_gate(w.gate, "reply");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: notice 1 Night falls on the well."));
  orv::e2e::send_input(w.input, "close\n");
  w.client.log += orv::test::read_until(w.client.fd, "\n(end of stream)", 120s);
  const auto ended = w.child->wait();
  ASSERT_TRUE(ended.ok() && ended.value->success()) << w.client.log;
  const std::vector<std::string> kept = orv::e2e::chat_history_lines(history);
  const auto has = [&](const std::string& start, const std::string& text) {
    return std::any_of(kept.begin(), kept.end(), [&](const std::string& r) { return r.starts_with(start) && r.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("L\tw\tYsolde\tYsolde\t", "\tpsst, meet me at the well\t"));
  EXPECT_TRUE(has("L\tw\tHero\tYsolde\t", "\tsee you there\t")) << read_all(history);
  EXPECT_TRUE(has("L\tw\tYsolde\tYsolde\t", "\tgood, bring the axes\t")) << read_all(history);
  EXPECT_TRUE(has("L\ts\t", "\tNight falls on the well.\t")) << read_all(history);
  fs::remove_all(w.home);
}

TEST(ChatWindow, TheHistorySurvivesARestartForItsCharacterAndAPurgeTakesItsLines) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "chatwin-history"));
  ASSERT_TRUE(orv::e2e::write_interface_art(w.data));  // the clients here start without start_world_run
  const fs::path purge = w.home / "purge.txt";
  // Two characters, and the web front answering with the purge file.
  w.server = orv::net::testing::TestServer::start(
      {"--account", "tester:secret", "--character", "Hero:0:10", "--character", "Other:0:10", "--spawn", "128,120,0", "--timeout", "900",
       "--record", w.record.string(), "--gate", w.gate.string(), "--script",
       orv::net::testing::source_dir() + "/tools/test-server/scripts/chatwin.script", "--front-port", "0", "--purge-file", purge.string()});
  ASSERT_TRUE(w.server && w.server->front_port != 0);
  w.server->record = w.record.string();

  // Hero sees the lines; they are saved.
  ASSERT_TRUE(start_client(w, "Hero", front_env(w), "640x480"));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  orv::e2e::open_gate(w.gate, "talk");
  const fs::path chat = w.home / "user" / "orv-client" / "chat";
  ASSERT_TRUE(file_holds(chat / "Hero.txt", "meet me at the well"));
  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove(w.gate / "talk");  // later sessions get no lines from the script
  const std::vector<std::string> saved = orv::e2e::chat_history_lines(chat / "Hero.txt");
  ASSERT_GE(saved.size(), 8u);

  // Another character has its own history, none of Hero's; its phone sheet for the documentation.
  // Its file is over the size a history may have: it cannot be read, so it moves aside whole and
  // a new one begins.
  const fs::path oversize = chat / "Other.txt";
  std::ofstream(oversize) << "A\t0\nL\tg\tRowan\t\tfrom an old life\t12:00\t5\n";
  fs::resize_file(oversize, (std::uintmax_t{16} << 20) + 1);
  const std::string before_session = read_all(oversize);
  ASSERT_TRUE(start_client(w, "Other", {{"ORV_PHONE", "1"}, {"ORV_CHAT_DEMO", "default"}, {"ORV_FRONT", "127.0.0.1:1"}}, "1024x768"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: history for Other not read (file larger than 16777216 bytes): kept as Other.txt.unreadable"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: history for Other loaded: 0 lines"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: demo default: 22 lines"));
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatwin-phone"));
  orv::e2e::keep_picture(w.shots / "chatwin-phone.png", "chatwin-phone.png");
  {
    // The sheet fills the right column to the window's top right corner (1024, 0): its search
    // button's magnifier ring is light, its middle dark.
    const auto phone = orv::e2e::read_picture(w.shots / "chatwin-phone.png");
    ASSERT_TRUE(phone);
    const auto light = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t n) {
      int count = 0;
      for (std::uint32_t y = y0; y < y0 + n; ++y)
        for (std::uint32_t x = x0; x < x0 + n; ++x) {
          const std::uint8_t* px = &phone->pixels[(std::size_t(y) * phone->width + x) * 4];
          count += px[0] + px[1] + px[2] > 500;
        }
      return count;
    };
    EXPECT_GT(light(1024 - 86, 20, 13), 15) << "no magnifier ring on the search button";
    EXPECT_EQ(light(1024 - 82, 24, 5), 0);
  }
  // Ysolde's whisper, while the sheet shows #chatting, raises the banner over the game; a tap on
  // it shows her thread (the history's shown view becomes the thread after the ten channel views).
  orv::e2e::open_gate(w.gate, "talk");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: whisper banner: Ysolde (1 message)"));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "chatwin-banner"));
  orv::e2e::send_input(w.input, "cursor 512 30\npress left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: whisper banner tapped: thread with Ysolde"));
  ASSERT_TRUE(file_holds(chat / "Other.txt", "\nA\t10\n")) << read_all(chat / "Other.txt");
  ASSERT_TRUE(file_holds(chat / "Other.txt", "\tSpammer\t"));
  fs::remove(w.gate / "talk");
  {
    const auto phone = orv::e2e::read_picture(w.shots / "chatwin-phone.png");
    const auto banner = orv::e2e::read_picture(w.shots / "chatwin-banner.png");
    ASSERT_TRUE(phone && banner);
    EXPECT_GT(orv::e2e::changed_on_canvas(*phone, *banner, 205, 8, 435, 30), 4000) << "no banner over the game";
    orv::e2e::keep_picture(w.shots / "chatwin-banner.png", "chatwin-banner.png");
  }
  ASSERT_TRUE(file_holds(chat / "Other.txt", "L\t"));
  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(orv::e2e::chat_history_lines(chat / "Hero.txt"), saved) << "Hero's file untouched by Other";
  EXPECT_TRUE(read_all(chat / "Other.txt.unreadable") == before_session) << "the file that could not be read, byte for byte";

  // Hero again: the same lines, in order; then the front's purge takes the spammer's line back.
  const auto now = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count());
  std::ofstream(purge) << "p1\t" << now - 3600 << "\t" << now + 3600 << "\tall\tspammer\t\n";
  ASSERT_TRUE(start_client(w, "Hero", front_env(w), "640x480"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: history for Hero loaded: " + std::to_string(saved.size()) + " lines"));
  // The spammer's line in the window and in both characters' files.
  ASSERT_TRUE(orv::e2e::printed(w, "chat: purge p1 removed 3 lines"));
  ASSERT_TRUE(file_holds(chat / "purged.txt", "p1\n"));
  EXPECT_EQ(read_all(chat / "Other.txt").find("\tSpammer\t"), std::string::npos);
  std::vector<std::string> expected;
  for (const std::string& r : saved)
    if (r.find("\tSpammer\t") == std::string::npos) expected.push_back(r);
  ASSERT_EQ(expected.size() + 1, saved.size());
  for (int i = 0; i < 100 && orv::e2e::chat_history_lines(chat / "Hero.txt").size() > expected.size() + 4; ++i)
    std::this_thread::sleep_for(100ms);
  std::vector<std::string> now_saved = orv::e2e::chat_history_lines(chat / "Hero.txt");
  ASSERT_GE(now_saved.size(), expected.size());
  now_saved.resize(expected.size());  // this session's own notices come after
  EXPECT_EQ(now_saved, expected);
  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

// The phone sheet on a window of 640 x 600, the chat beside the world in the split column (the
// sheet is the window's right 300 pixels, its typing row's top at y 532), the demo's whisper thread
// shown: the thread's head names the partner over her latest line; a tap on her message opens the
// name menu, 192 x 232 pixels, whose Mute mutes her, and the menu then offers Unmute; the chip
// strip stays in the sheet's top band. The input line types at 16 pixels, and a line longer than
// the field keeps its end in sight.
TEST(ChatWindow, ThePhoneThreadShowsItsHeadAndNameMenuAndTheLineTypesAtItsSize) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "chatwin-phone", {.env = {{"ORV_PHONE", "1"}, {"ORV_CHAT_DEMO", "whisper"}}, .size = "640x600"}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: demo whisper: 14 lines"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: split column at "));
  const auto tap = [&](int x, int y) {
    orv::e2e::send_input(w.input, "cursor " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nrelease left\n");
    std::this_thread::sleep_for(800ms);
    orv::e2e::send_input(w.input, "cursor 630 300\n");  // the pointer out of the pictures' way
    std::this_thread::sleep_for(400ms);
  };
  const auto shot = [&](const std::string& name) {
    EXPECT_TRUE(orv::e2e::take_shot(w, name));
    return orv::e2e::read_picture(w.shots / (name + ".png"));
  };
  const auto count = [](const engine::ImageData& p, int x0, int y0, int x1, int y1, auto good) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += good(&p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4]);
    return n;
  };
  const auto gold = [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 150 && c[2] < 110; };
  const auto light = [](const std::uint8_t* c) { return c[0] > 190 && c[1] > 180 && c[2] > 160; };
  const auto white = [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
  const auto differs = [](const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
  };
  constexpr int kLeft = 340, kRow = 532;

  // The thread's head, under the sheet's header: "To Maelis" in gold, her latest line below it,
  // once the sheet has slid in and the whisper banner has gone.
  orv::e2e::send_input(w.input, "cursor 630 300\n");
  const auto head_drawn = [&](const engine::ImageData& p) {
    return count(p, kLeft + 10, 58, kLeft + 110, 80, gold) > 40 && count(p, kLeft + 10, 80, kLeft + 200, 98, light) > 40;
  };
  const auto thread = orv::e2e::picture_until(w, "chatwin-phone-thread", head_drawn, std::chrono::seconds(60));
  ASSERT_TRUE(thread);
  EXPECT_TRUE(head_drawn(*thread)) << "no title and latest line over the thread";
  // Our bubbles' texts are 16 pixels high: with its ascenders and descenders a line's letters
  // span more than 11 rows (the name over it, bold 13 pixels, stands apart).
  const auto own_blue = [](const std::uint8_t* c) { return c[2] > 200 && c[1] > 150 && c[0] > 90 && c[0] < 180; };
  int tallest = 0;
  for (int y = 110, run = 0; y < kRow; ++y) {
    run = count(*thread, kLeft + 12, y, 628, y + 1, own_blue) > 0 ? run + 1 : 0;
    tallest = std::max(tallest, run);
  }
  EXPECT_GE(tallest, 12) << "our bubbles' letters' height in pixels";
  EXPECT_LE(tallest, 20) << "our bubbles' letters' height in pixels";
  std::this_thread::sleep_for(1s);

  // Her message "You are a star.": the name menu, placed where the tap asked it.
  tap(kLeft + 80, 292);
  ASSERT_TRUE(orv::e2e::printed(w, "chat: name menu on Maelis"));
  const auto menu = shot("chatwin-phone-name-menu");
  ASSERT_TRUE(menu);
  int x0 = 640, y0 = 600, x1 = -1, y1 = -1;
  for (int y = 110; y < 600; ++y)
    for (int x = kLeft; x < 640; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * menu->width + x) * 4;
      if (!differs(&thread->pixels[at], &menu->pixels[at])) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  EXPECT_NEAR(x1 - x0 + 1, 192, 3) << x0 << "," << y0 << " to " << x1 << "," << y1;
  EXPECT_NEAR(y1 - y0 + 1, 232, 3) << x0 << "," << y0 << " to " << x1 << "," << y1;
  EXPECT_GT(count(*menu, x0 + 10, y0 + 8, x0 + 100, y0 + 32, gold), 40) << "her name heads the menu";

  // The chip strip runs along the sheet's top, its chips clipped to x 340..540 (the last 100
  // pixels are the block under the header's buttons), slid so that the thread's chip shows:
  // nothing of the strip over the world. The thread's chip, current, is gold, 36 high from y 10;
  // its name, bold at 15 pixels, has capitals 11 rows high and is about 46 pixels long.
  const auto chip_fill = [](const std::uint8_t* c) { return std::abs(c[0] - 40) < 6 && std::abs(c[1] - 32) < 6 && std::abs(c[2] - 23) < 6; };
  const auto chip_gold = [](const std::uint8_t* c) { return std::abs(c[0] - 196) < 8 && std::abs(c[1] - 154) < 8 && std::abs(c[2] - 76) < 8; };
  EXPECT_LT(count(*menu, 0, 0, kLeft, 56, chip_fill) + count(*menu, 0, 0, kLeft, 56, chip_gold), 40) << "strip chips over the world";
  int cx0 = 640, cy0 = 600, cx1 = -1, cy1 = -1;
  for (int y = 0; y < 56; ++y)
    for (int x = kLeft; x < 640; ++x)
      if (count(*menu, x, y, x + 1, y + 1, chip_gold)) cx0 = std::min(cx0, x), cy0 = std::min(cy0, y), cx1 = std::max(cx1, x), cy1 = std::max(cy1, y);
  EXPECT_EQ(cy0, 10) << "the current chip's box from y 10";
  EXPECT_EQ(cy1, 45) << "the current chip's box 36 high";
  EXPECT_GT(cx0, kLeft) << "the current chip inside the strip";
  EXPECT_LT(cx1, 540) << "the current chip inside the strip";
  const auto pill_text = [](const std::uint8_t* c) { return c[0] < 70 && c[1] < 60 && c[2] < 50; };
  int lx0 = 640, ly0 = 600, lx1 = -1, ly1 = -1;
  for (int y = 10; y < 46; ++y)
    for (int x = cx0 + 24; x < std::min(cx1, cx0 + 100); ++x)
      if (count(*menu, x, y, x + 1, y + 1, pill_text)) lx0 = std::min(lx0, x), ly0 = std::min(ly0, y), lx1 = std::max(lx1, x), ly1 = std::max(ly1, y);
  EXPECT_NEAR(ly1 - ly0 + 1, 11, 2) << "the chip's label height: " << lx0 << "," << ly0 << " to " << lx1 << "," << ly1;
  EXPECT_NEAR(lx1 - lx0 + 1, 46, 5) << "the chip's label length: " << lx0 << "," << ly0 << " to " << lx1 << "," << ly1;
  // The HUD's corner group (the map name box, white where its pictures are missing) keeps to the
  // window's top left corner, clear of the chat column.
  EXPECT_GT(count(*menu, 0, 0, 60, 12, white), 400) << "no map name box in the top left corner";
  EXPECT_EQ(count(*menu, kLeft - 60, 0, kLeft, 14, white), 0) << "the map name box pushed toward the chat column";
  // Its third entry, Mute; then the menu again says Unmute there, the two entries above unchanged.
  const int third = y0 + 40 + 2 * 48;
  tap(x0 + 96, third + 24);
  ASSERT_TRUE(orv::e2e::printed(w, "chat: Maelis muted"));
  tap(kLeft + 80, 292);
  ASSERT_TRUE(orv::e2e::printed_times(w, "chat: name menu on Maelis", 2));
  const auto unmute = shot("chatwin-phone-name-menu-unmute");
  ASSERT_TRUE(unmute);
  const auto changed = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = x0; x < x0 + 192; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * menu->width + x) * 4;
        n += differs(&menu->pixels[at], &unmute->pixels[at]);
      }
    return n;
  };
  EXPECT_LT(changed(y0, third), 20) << "the head, Whisper and Add Friend stay";
  EXPECT_GT(changed(third, third + 48), 40) << "Mute became Unmute";
  tap(x0 + 96, third + 24);
  ASSERT_TRUE(orv::e2e::printed(w, "chat: Maelis unmuted"));
  orv::e2e::keep_picture(w.shots / "chatwin-phone-name-menu.png", "chatwin-phone-name-menu.png");

  // The input line: a tap gives it the keyboard; its letters are 16 pixels high, as the hint's,
  // and the hint ("Whisper to Maelis", grey) has gone from under them.
  const int fx0 = kLeft + 80, fx1 = kLeft + 80 + 112, fy0 = kRow + 10, fy1 = kRow + 54;  // the field
  const auto hint_grey = [](const std::uint8_t* c) {
    return c[0] >= 70 && c[0] <= 170 && std::abs(c[0] - c[1]) < 12 && std::abs(c[1] - c[2]) < 12;
  };
  EXPECT_GT(count(*thread, fx0 + 70, fy0, fx1, fy1, hint_grey), 20) << "the hint's end in the empty field";
  tap(kLeft + 136, kRow + 32);
  orv::e2e::send_input(w.input, "type Meet me\n");
  std::this_thread::sleep_for(1s);
  const auto typed = shot("chatwin-phone-typed");
  ASSERT_TRUE(typed);
  int rows = 0, typed_end = fx0;
  for (int y = fy0; y < fy1; ++y) rows += count(*typed, fx0, y, fx1, y + 1, white) > 0;
  for (int x = fx0; x < fx1; ++x)
    if (count(*typed, x, fy0, x + 1, fy1, white) > 0) typed_end = x;
  EXPECT_GE(rows, 10) << "the typed letters' height in pixels";
  ASSERT_LT(typed_end, fx1 - 20) << "the typed line leaves room for the hint's end";
  EXPECT_EQ(count(*typed, typed_end + 6, fy0, fx1, fy1, hint_grey), 0) << "the hint drawn beside the typed line";
  // Longer than the field: its end stays in sight at the field's right edge, its start goes out
  // of sight at the left one.
  orv::e2e::send_input(w.input, "type  at the bridge\n");
  std::this_thread::sleep_for(1s);
  const auto longer = shot("chatwin-phone-typed-long");
  ASSERT_TRUE(longer);
  int left = fx1, right = fx0;
  for (int x = fx0; x < fx1; ++x)
    if (count(*longer, x, fy0, x + 1, fy1, white) > 0) left = std::min(left, x), right = std::max(right, x);
  EXPECT_LE(left, fx0 + 4) << "the line's start reaches the field's left edge";
  EXPECT_GE(right, fx1 - 16) << "the line's end is in sight at the field's right edge";
  EXPECT_EQ(count(*longer, fx1, fy0, fx1 + 16, fy1, white), 0) << "nothing of the line beyond the field's right edge";
  orv::e2e::keep_picture(w.shots / "chatwin-phone-typed-long.png", "chatwin-phone-typed-long.png");
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

// On the split column of a 640 x 600 window the header's search button (its spot 44 x 56 left of
// the close cross) takes the tap: the search row opens with the keyboard on its field; its closing
// cross then closes it, and the sheet's close cross under it closes the sheet.
TEST(ChatWindow, TheSheetsHeaderButtonsTakeTheirTaps) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "chatwin-header", {.env = {{"ORV_PHONE", "1"}, {"ORV_CHAT_DEMO", "whisper"}}, .size = "640x600"}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: split column at "));
  std::this_thread::sleep_for(2s);
  const auto tap = [&](int x, int y) {
    orv::e2e::send_input(w.input, "cursor " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nrelease left\n");
    std::this_thread::sleep_for(800ms);
  };
  tap(476, 564);  // the input line takes the keyboard
  ASSERT_TRUE(orv::e2e::printed(w, "phone: keyboard up (field tapped)"));
  tap(562, 28);
  ASSERT_TRUE(orv::e2e::printed(w, "chat: search opened", std::chrono::seconds(20)));
  orv::e2e::send_input(w.input, "type axe\ncursor 630 300\n");
  std::this_thread::sleep_for(1s);
  const auto open = orv::e2e::picture_until(w, "chatwin-header-search", [](const engine::ImageData& p) {
    int n = 0;  // the typed letters, light in the search box (x 386..450, y 10..46)
    for (int y = 10; y < 46; ++y)
      for (int x = 386; x < 450; ++x) {
        const std::uint8_t* c = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
        n += c[0] > 190 && c[1] > 180 && c[2] > 160;
      }
    return n > 20;
  }, std::chrono::seconds(30));
  ASSERT_TRUE(open);
  tap(612, 28);
  ASSERT_TRUE(orv::e2e::printed(w, "chat: search closed", std::chrono::seconds(20)));
  tap(612, 28);
  ASSERT_TRUE(orv::e2e::printed(w, "chat: sheet closed", std::chrono::seconds(20)));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace chatwin_e2e
