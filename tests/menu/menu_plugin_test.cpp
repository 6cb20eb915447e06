#include "menu/menu_plugin.hpp"

#include "engine/core/app.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace menu = orv::menu;
namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An app in the world screen with the menu's systems and its options file in a fresh folder.
class MenuApp : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orv-menu-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "options.txt";
  }
  void TearDown() override { fs::remove_all(dir); }

  static void start_in(engine::App& app, const fs::path& file, menu::OptionEnv env = {}) {
    orv::screen::init_screen_state(app);
    app.add_message<orv::net::NetEvent>();
    menu::load_options(app, file, env);
    app.add_systems(engine::Update, {menu::read_server_key_config, menu::follow_automatic_attack, menu::save_options})
        .chain()
        .run_if(orv::screen::in_screen(orv::screen::Screen::World));
    orv::screen::set_next_screen(app.world(), orv::screen::Screen::World);
    app.update();
    app.update();
  }
  void start(menu::OptionEnv env = {}) { start_in(app, file, env); }
  static void key_config_in(engine::App& app, std::uint8_t option_byte) {
    std::vector<std::uint8_t> p(40, 0);
    p[0] = 0xC1;
    p[1] = 40;
    p[2] = 0xF3;
    p[3] = 0x30;
    p[24] = option_byte;
    app.world().write(orv::net::NetEvent{orv::net::Raw{p}});
    app.update();
  }
  void key_config(std::uint8_t option_byte) { key_config_in(app, option_byte); }
  menu::GameOptions& game() { return app.world().resource_mut<menu::GameOptions>(); }

  engine::App app;
  fs::path dir, file;
};

TEST_F(MenuApp, ChangeIsWrittenAtOnceAndNothingAtStart) {
  start();
  EXPECT_FALSE(fs::exists(file));  // nothing is written at start
  game().fps_cap = 30;
  app.update();
  EXPECT_EQ(read_all(file), "v4 1 0 0 0 1 1 0 1 100 0 1 30 100\n");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
  app.update();
  EXPECT_EQ(read_all(file), "v4 1 0 0 0 1 1 0 1 100 0 1 30 100\n");

  // The next start reads the frame rate back.
  engine::App again;
  menu::load_options(again, file, {});
  EXPECT_EQ(again.world().resource<menu::GameOptions>().fps_cap, 30);
  EXPECT_TRUE(again.world().resource<menu::MenuState>().options_file_read);
}

TEST_F(MenuApp, FileValuesReachTheResources) {
  {
    std::ofstream out(file);
    out << "v4 0 50 40 1 0 0 1 0 80 30 0 120 75 1 0 nomana tab2 nostats paddesktop\n";
  }
  start();
  const auto& g = app.world().resource<menu::GameOptions>();
  const auto& m = app.world().resource<menu::MenuOptions>();
  const auto& s = app.world().resource<menu::MenuState>();
  EXPECT_EQ(g.auto_attack_option, 0);
  EXPECT_EQ(g.whisper_sound, 1);
  EXPECT_EQ(g.names, 0);
  EXPECT_FALSE(g.keep_awake);
  EXPECT_EQ(g.fps_cap, 120);
  EXPECT_EQ(g.scale_3d, 75);
  EXPECT_EQ(g.auto_mana_potion, 0);
  EXPECT_EQ(g.pad_layout, 2);
  EXPECT_FALSE(m.enhanced_looks);
  EXPECT_FALSE(m.wheel_zoom);
  EXPECT_EQ(m.chat_split, 1);
  // The sound plays at the file's volumes.
  EXPECT_EQ(app.world().resource<orv::audio::Volumes>(), (orv::audio::Volumes{80, 50, 40, 30}));
  EXPECT_EQ(s.options_tab, 2);
  EXPECT_FALSE(s.usage_stats);
  // The server's key configuration does not override the player's own file.
  key_config(5);
  EXPECT_EQ(g.auto_attack_option, 0);
}

TEST_F(MenuApp, KeyConfigSetsOptionsWithoutAFile) {
  struct Step {
    std::uint8_t byte;
    std::uint8_t auto_attack, whisper;
  };
  // 5: both on; 2: auto off, beep off; 4: auto kept (on), beep on. Each in a first run.
  for (const Step& s : {Step{5, 1, 1}, Step{2, 0, 0}, Step{4, 1, 1}}) {
    SCOPED_TRACE(int(s.byte));
    fs::remove(file);
    engine::App run;
    start_in(run, file);
    key_config_in(run, s.byte);
    const auto& g = run.world().resource<menu::GameOptions>();
    EXPECT_EQ(g.auto_attack_option, s.auto_attack);
    EXPECT_EQ(g.whisper_sound, s.whisper);
    // The change reaches the file, so the next start keeps it.
    EXPECT_EQ(read_all(file).substr(0, 10), "v4 " + std::to_string(s.auto_attack) + " 0 0 " + std::to_string(s.whisper));
  }
  // A packet too short to hold the option byte changes nothing.
  fs::remove(file);
  start();
  app.world().write(orv::net::NetEvent{orv::net::Raw{{0xC1, 24, 0xF3, 0x30}}});
  app.update();
  EXPECT_EQ(game().whisper_sound, 0);
  EXPECT_FALSE(fs::exists(file));
}

// Each world entry brings the server's configuration again: once one seeded a player without a
// file, a later one (the next character's entry) leaves what the player chose since.
TEST_F(MenuApp, OnlyTheFirstKeyConfigOfARunIsTaken) {
  start();
  key_config(2);
  EXPECT_EQ(game().auto_attack_option, 0);
  game().auto_attack_option = 1;  // the player turns it on in the window
  app.update();
  key_config(2);
  EXPECT_EQ(game().auto_attack_option, 1);
  EXPECT_EQ(game().whisper_sound, 0);
  EXPECT_EQ(read_all(file).substr(0, 10), "v4 1 0 0 0");
}

TEST_F(MenuApp, KeyConfigInTheFirstWorldFrameIsKept) {
  // The server sends it as the hero enters: the very first frame in the world already holds it.
  orv::screen::init_screen_state(app);
  app.add_message<orv::net::NetEvent>();
  menu::load_options(app, file, {});
  app.add_systems(engine::Update, {menu::read_server_key_config, menu::save_options})
      .chain()
      .run_if(orv::screen::in_screen(orv::screen::Screen::World));
  orv::screen::set_next_screen(app.world(), orv::screen::Screen::World);
  key_config(4);
  app.update();
  EXPECT_EQ(read_all(file), "v4 1 0 0 1 1 1 0 1 100 0 1 60 100\n");
}

// Reading a good file and failing to write one are both silent.
TEST_F(MenuApp, ReadingAndAFailedWriteLogNothing) {
  std::ofstream(file) << "v4 1 0 0 0 1 1 0 1 100 0 1 30 100\n";
  orv::test::LogCapture log;
  engine::App run;
  start_in(run, file);
  EXPECT_EQ(run.world().resource<menu::GameOptions>().fps_cap, 30);
  fs::remove_all(dir);  // the folder is gone: the write fails
  run.world().resource_mut<menu::GameOptions>().fps_cap = 60;
  run.update();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(log.count("menu: "), 0);
}

TEST_F(MenuApp, TestRunNeverWrites) {
  start({.test_run = true});
  game().fps_cap = 30;
  app.update();
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(MenuApp, BadFileGivesDefaults) {
  {
    std::ofstream out(file);
    out << "garbage \xff\xfe words\nmore lines 12\n";
  }
  start();
  const auto& g = app.world().resource<menu::GameOptions>();
  EXPECT_EQ(g.fps_cap, 60);
  EXPECT_EQ(g.auto_attack_option, 1);
  EXPECT_EQ(app.world().resource<orv::audio::Volumes>().master, 100);
}

TEST_F(MenuApp, HeroKeepsSwingingWithAutomaticAttack) {
  start();
  const engine::Entity hero = app.world().spawn(orv::player::Player{});
  app.update();
  EXPECT_TRUE(app.world().get<orv::player::Player>(hero)->keep_swinging);
  game().auto_attack_option = 0;
  app.update();
  EXPECT_FALSE(app.world().get<orv::player::Player>(hero)->keep_swinging);
}

}  // namespace

// An options file that cannot be read (here: larger than the reader takes) is the player's: the
// first change goes to a new file and the old one waits beside it, unchanged; when it cannot be
// moved aside (every side name taken) nothing is written in the run.
TEST_F(MenuApp, AnUnreadableFileIsKeptAsideNotWrittenOver) {
  const std::string big = "v4 1 0 0 0 1 1 0 1 100 0 1 60 100\n" + std::string(5000, '#') + "\n";
  for (const bool sides_taken : {false, true}) {
    SCOPED_TRACE(sides_taken ? "every side name taken" : "moved aside");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(file) << big;
    if (sides_taken) {
      std::ofstream(dir / "options.txt.unreadable") << "older";
      for (int n = 1; n <= 9; ++n) std::ofstream(dir / ("options.txt.unreadable." + std::to_string(n))) << "older";
    }
    engine::App run;
    orv::screen::init_screen_state(run);
    run.add_message<orv::net::NetEvent>();
    menu::load_options(run, file, {});
    run.add_systems(engine::Update, menu::save_options).run_if(orv::screen::in_screen(orv::screen::Screen::World));
    orv::screen::set_next_screen(run.world(), orv::screen::Screen::World);
    run.update();
    EXPECT_EQ(run.world().resource<menu::GameOptions>().fps_cap, 60) << "the defaults";
    run.world().resource_mut<menu::GameOptions>().fps_cap = 30;
    run.update();
    if (sides_taken) {
      EXPECT_EQ(read_all(file), big) << "written over";
    } else {
      EXPECT_EQ(read_all(dir / "options.txt.unreadable"), big);
      EXPECT_EQ(read_all(file).substr(0, 3), "v4 ");
      EXPECT_LT(read_all(file).size(), 100u);
    }
  }
}
