// The options on the real program. The first run has no options.txt, so the server's key
// configuration turns automatic attack off and the whisper sound on, and the client writes the
// file; then the player opens the options window from the system menu by clicks, turns automatic
// attack on, the player names off and the mana potion to 50 % (which goes to the server's copy of
// the helper settings), and on the Sound tab turns the whisper sound off and sets the music with its
// bar. The server's configuration comes again, as the next world entry brings it, and changes
// nothing the player chose. The restarted client reads the file (the Sound tab shown again, the
// Game tab's choices kept), ignores the server's next configuration, and its Move window sends the
// warp.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace options_file_e2e {

namespace fs = std::filesystem;

std::string file_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits up to ten seconds for the file to hold `text`.
std::string wait_for_text(orv::e2e::ScriptedWorld& w, const fs::path& p, const std::string& text) {
  for (int i = 0; i < 10 && file_text(p) != text; ++i) w.client.wait_line("\x01never", std::chrono::seconds(1));
  return file_text(p);
}

std::optional<engine::ImageData> shoot(orv::e2e::ScriptedWorld& w, const std::string& name) {
  if (!orv::e2e::take_shot(w, name)) return std::nullopt;
  orv::e2e::keep_picture(w.shots / (name + ".png"), name + ".png");
  return orv::e2e::read_picture(w.shots / (name + ".png"));
}

// The red of a pixel (the window is 640 x 480, one canvas unit a pixel).
int red_at(const engine::ImageData& picture, std::uint32_t x, std::uint32_t y) {
  return picture.pixels[(y * picture.width + x) * engine::channel_count(picture.format)];
}

TEST(OptionsFile, AnOptionSetInTheWindowSurvivesARestart) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "options"));
  engine::os::SpawnOptions quiet;  // the windows' generated art, for the pictures
  quiet.out = engine::os::Stdio::null;
  auto art = engine::os::spawn({ORV_FIXTURES_PATH, "--dialog-art", w.data.string()}, quiet);
  ASSERT_TRUE(art.ok()) << art.error;
  ASSERT_TRUE(art.value->wait().ok());
  const fs::path options = w.home / "user" / "orv-client" / "options.txt";
  // The saved scale and frame cap stay the defaults the expected files hold.
  const std::vector<engine::os::EnvVar> save{{"ORV_SAVE_OPTIONS", "1"}, {"ORV_SCALE", "100"}, {"ORV_FPS_CAP", "60"}};

  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "options_first_run.script", .env = save}));
  ASSERT_TRUE(orv::e2e::printed(w, "menu: key config auto false beep true"));
  EXPECT_EQ(wait_for_text(w, options, "v4 0 0 0 1 1 1 0 1 100 0 0 60 100\n"), "v4 0 0 0 1 1 1 0 1 100 0 0 60 100\n")
      << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings from the server"));

  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: Esc opens the system menu"));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the menu's buttons are laid out
  orv::e2e::click_at(w, 320, 227);  // the fourth entry, "Option"
  ASSERT_TRUE(orv::e2e::printed(w, "menu: Options Game tab on a computer (8 rows"));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // The Game tab's rows: automatic attack's box, the mana potion's value, the names' box.
  orv::e2e::click_at(w, 382, 81);
  orv::e2e::click_at(w, 369, 106);
  ASSERT_TRUE(orv::e2e::printed(w, "menu: auto mana potion 50%"));
  orv::e2e::click_at(w, 382, 125);
  ASSERT_TRUE(orv::e2e::printed(w, "menu: player names on hover only"));
  // The server keeps the level: the settings went out with it (byte 40 of the block: level + 1).
  ASSERT_TRUE(orv::e2e::printed(w, "helper: mana potion level 50%"));
  const auto blocks = orv::e2e::recorded_game_packets(w.record, "c20105ae");
  ASSERT_EQ(blocks.size(), 1u) << w.client.log;
  EXPECT_EQ(blocks[0].substr(2 * (4 + 40), 2), "06");
  orv::e2e::open_gate(w.gate, "again");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: notice 0 The keys as the server keeps them."));

  orv::e2e::click_at(w, 377, 54);  // the Sound tab
  ASSERT_TRUE(orv::e2e::printed(w, "menu: Options Sound tab on a computer (5 rows"));
  orv::e2e::send_input(w.input, "cursor 560 400\n");  // the pointer off the window for the picture
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const std::optional<engine::ImageData> before = shoot(w, "options-sound-tab");
  ASSERT_TRUE(before);
  EXPECT_GT(red_at(*before, 382, 81), 150) << "the whisper sound's box is checked";
  orv::e2e::click_at(w, 382, 81);  // the whisper sound's check box
  orv::e2e::click_at(w, 258 + 62, 155);  // halfway along the music bar
  const std::string changed = "v4 1 0 50 0 1 1 0 0 100 0 0 60 100 tab2\n";
  EXPECT_EQ(wait_for_text(w, options, changed), changed) << w.client.log;
  shoot(w, "options-window");
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));

  w.child.reset();
  w.server.reset();
  w.client = {};
  std::vector<engine::os::EnvVar> reopen = save;
  reopen.push_back({"ORV_OPEN", "options"});
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "options_all_off.script", .env = reopen}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "menu: Options Sound tab on a computer"));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const std::optional<engine::ImageData> reopened = shoot(w, "options-restarted");
  ASSERT_TRUE(reopened);
  EXPECT_GT(red_at(*reopened, 352, 46), red_at(*reopened, 240, 46) + 20) << "the Sound tab is marked again";
  EXPECT_LT(red_at(*reopened, 382, 81), 100) << "the whisper sound's box is empty again";
  orv::e2e::click_at(w, 265, 54);  // the Game tab
  ASSERT_TRUE(orv::e2e::printed(w, "menu: Options Game tab on a computer (8 rows"));
  orv::e2e::send_input(w.input, "cursor 560 400\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const std::optional<engine::ImageData> game_tab = shoot(w, "options-game-restarted");
  ASSERT_TRUE(game_tab);
  EXPECT_GT(red_at(*game_tab, 382, 81), 150) << "automatic attack is still on";
  EXPECT_LT(red_at(*game_tab, 382, 125), 100) << "the player names are still off";
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  orv::e2e::click_at(w, 320, 288);  // Close

  orv::e2e::send_input(w.input, "key KeyM\n");  // the Move window
  ASSERT_TRUE(orv::e2e::printed(w, "menu: Move list at world all: 31 rows"));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  shoot(w, "move-window");
  orv::e2e::click_at(w, 100, 59);  // the second row: entry 2, level 10, 2000 pelk
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c10a8e02000000000200")) << w.client.log;
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(w.client.log.find("menu: key config"), std::string::npos) << w.client.log;
  // As changed, with the Game tab the one looked at last; the tab's change carries the volumes
  // this test run forced to 0 at its start along.
  EXPECT_EQ(file_text(options), "v4 1 0 0 0 1 1 0 0 100 0 0 60 100\n");
  fs::remove_all(w.home);
}

}  // namespace options_file_e2e
