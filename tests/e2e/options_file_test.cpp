// The options file on the real program: the first run has no options.txt, so the server's key
// configuration turns the whisper sound on and the client writes the file; the restarted client
// reads the file, keeps the option and ignores the server's next configuration.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace options_file_e2e {

namespace fs = std::filesystem;

std::string file_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OptionsFile, AnOptionSurvivesARestart) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "options"));
  const fs::path options = w.home / "user" / "orv-client" / "options.txt";
  // The saved scale stays the default one the expected files hold.
  const std::vector<engine::os::EnvVar> save{{"ORV_SAVE_OPTIONS", "1"}, {"ORV_SCALE", "100"}};

  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "options_beep_on.script", .env = save, .shots = false}));
  ASSERT_TRUE(orv::e2e::printed(w, "menu: key config auto true beep true"));
  for (int i = 0; i < 10 && !fs::exists(options); ++i) w.client.wait_line("\x01never", std::chrono::seconds(1));
  EXPECT_EQ(file_text(options), "v4 1 0 0 1 1 1 0 1 100 0 0 60 100\n") << w.client.log;
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));

  w.child.reset();
  w.server.reset();
  w.client = {};
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "options_all_off.script", .env = save, .shots = false}));
  ASSERT_TRUE(orv::e2e::printed(w, "menu: options read from " + options.string() +
                                       ": automatic attack on, whisper sound on, 60 fps"));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(w.client.log.find("menu: key config"), std::string::npos) << w.client.log;
  EXPECT_EQ(file_text(options), "v4 1 0 0 1 1 1 0 1 100 0 0 60 100\n");
  fs::remove_all(w.home);
}

}  // namespace options_file_e2e
