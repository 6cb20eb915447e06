// The bar's menu opens the Move window from the main bar; then leaving the world through the
// system menu on the real program: Esc opens the menu, a click on
// "Select server" starts the five-second countdown (Esc is swallowed while it runs), then the
// client logs out and is back at the login screen. Each arrival on the login screen asks the web
// front's version answer once, and the Move window lists only the lands of the stage it names.
#include "scripted_world.hpp"
#include "test_web.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace menu_leave_e2e {

namespace fs = std::filesystem;

// The requests to the web front for `path` reach `count` within a minute.
::testing::AssertionResult asked_times(const orv::e2e::TestWeb& web, const std::string& path, std::size_t count) {
  const std::string needle = R"("path": ")" + path + R"(")";
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       web.requests_with(needle) < count && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (web.requests_with(needle) == count) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " asked " << web.requests_with(needle) << " times, not " << count;
}

TEST(MenuLeave, SelectServerCountsDownLogsOutAndShowsTheLogin) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "menu-leave"));
  // The front's version answer: this server's kind (the playground, at world offset 0) is at
  // stage S1, which opens 23 of the 39 lands with the later content.
  std::ofstream(w.home / "version.txt") << "version\t1\nworld\t1x\tU2\nworld\t500x\tS1\n";
  auto web = orv::e2e::TestWeb::start(w.home, {"--plain", "--version", (w.home / "version.txt").string()});
  ASSERT_TRUE(web);
  ASSERT_TRUE(orv::e2e::start_world_run(
      w, {.env = {{"ORV_FRONT", "127.0.0.1:" + std::to_string(web->port)}, {"ORV_CONTENT", "later"}}, .shots = false}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  EXPECT_TRUE(asked_times(*web, "/version", 1)) << "once on the login screen";
  // The bar's Menu button opens the bar's menu above it; its fourth row opens the Move window,
  // which Esc closes again.
  orv::e2e::click_at(w, 624, 450);
  ASSERT_TRUE(orv::e2e::printed(w, "hud: bar button Window"));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the menu's rows are laid out
  orv::e2e::click_at(w, 584, 390);
  ASSERT_TRUE(orv::e2e::printed(w, "menu: Move list at world S1: 23 rows")) << w.client.log;
  EXPECT_EQ(w.client.log.find("player: walk to"), std::string::npos) << "the click went through the menu";
  orv::e2e::send_input(w.input, "key Escape\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: Esc opens the system menu"));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the menu's buttons are laid out
  orv::e2e::click_at(w, 320, 167);  // the second entry, "Select server"
  ASSERT_TRUE(orv::e2e::printed(w, "menu: leaving in 4: Moving back to server selection window. (4)"));
  orv::e2e::send_input(w.input, "key Escape\n");  // cannot cancel the countdown
  for (int left = 3; left >= 1; --left)
    ASSERT_TRUE(orv::e2e::printed(w, "menu: leaving in " + std::to_string(left) + ": Moving back to server selection window. (" +
                                           std::to_string(left) + ")"));
  ASSERT_TRUE(orv::e2e::printed(w, "login: back to the server list"));
  ASSERT_TRUE(orv::e2e::printed(w, "net: logout sent (type 2)"));
  EXPECT_TRUE(asked_times(*web, "/version", 2)) << "once more on the return to the login screen";
  // C3 05 F1 02 02: the logout back to the server list.
  const auto logout_recorded = [&] {
    for (const std::string& p : orv::e2e::recorded_game_packets(w.record, "c3"))
      if (p.find("f10202") != std::string::npos) return true;
    return false;
  };
  for (int i = 0; i < 20 && !logout_recorded(); ++i) w.client.wait_line("\x01never", std::chrono::seconds(1));
  EXPECT_TRUE(logout_recorded()) << "the server received no logout";
  EXPECT_EQ(w.client.log.find("windows: Esc opens the system menu", w.client.log.find("menu: leaving in 4")),
            std::string::npos);
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace menu_leave_e2e
