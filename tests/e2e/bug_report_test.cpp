// Crash capture on the real program: a run killed by a forced SIGSEGV (the test-only switch)
// leaves its run marker and the crash signature (written whole and the owner's alone, replacing a
// link that stood in its place); the next start reports it to the test web front
// over HTTPS with the signal named and the account scrubbed, and a clean end leaves no marker.
// The tester logs in at the login box, so no switch names the account: the lost run's log is
// scrubbed by what that run knew. On the way the front answers the wiki sync, a password-carrying
// request, with a redirect to another host: the client sends nothing on and says so. The census
// of the second run is refused by the front, and the log says which post was not sent.
#include "scripted_world.hpp"
#include "settings/trust_switches.hpp"
#include "test_web.hpp"
#include "shell/build_identity.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace bug_report_e2e {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The login as a player makes it: the server list's pick, the account and password typed into the
// login box, the first character entered from the selection.
::testing::AssertionResult log_in_by_hand(orv::e2e::ScriptedWorld& w) {
  if (auto front = orv::e2e::printed(w, "login: screenshot front.png saved"); !front) return front;
  orv::e2e::send_input(w.input, "key Enter\n");
  if (auto box = orv::e2e::printed(w, "login: login box up"); !box) return box;
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(w.input, "type tester\nkey Tab\ntype secret\nkey Enter\n");
  if (auto list = orv::e2e::printed(w, "characters: [Hero]"); !list) return list;
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(w.input, "key Enter\n");
  return ::testing::AssertionSuccess();
}

bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
  for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

TEST(BugReport, ACrashLeavesItsMarkerAndTheNextStartReportsIt) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no ORV_FRONT_HTTPS";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "bug-report", false));
  std::ofstream(w.home / "answers.json")
      << R"({"POST /crash": [200, "crash 7"], "POST /report": [200, "report 8"], "POST /census": [500, "full"],)"
      << R"( "POST /wiki-sync": [307, "", {"Location": "https://localhost:{port}/front/elsewhere"}]})";
  auto web = orv::e2e::TestWeb::start(w.home);
  ASSERT_TRUE(web);
  const fs::path settings = w.home / "settings.txt";
  // The test front is the service's: its domain names the game server, this computer.
  std::ofstream(settings) << "web.ca_file = " << web->cert.string() << "\nweb.domain = 127.0.0.1\n";
  const fs::path store = w.home / "user" / "orv-client";
  // ORV_TELEMETRY makes this test run behave as a player's run: markers and reports on.
  const std::vector<engine::os::EnvVar> env{{"ORV_FRONT_HTTPS", web->secure_base()},
                                            {"ORV_SETTINGS", settings.string()},
                                            {"ORV_TELEMETRY", "1"}};

  // A link stands where the crash signature goes: the crash replaces it with a file of its own.
  fs::create_directories(store);
  std::ofstream(store / "victim.txt") << "the player keeps this";
  fs::create_symlink("victim.txt", store / "crashsig.txt");

  auto crash_env = env;
  crash_env.push_back({"ORV_CRASH_FAKE", "segv@6"});
  // An input script's line puts the account's name into the lost run's log (a verb that does
  // nothing, logged as written).
  crash_env.push_back({"ORV_INPUT", "0 tester is here"});
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = crash_env, .auto_login = false}));
  ASSERT_TRUE(log_in_by_hand(w));
  ASSERT_TRUE(orv::e2e::printed(w, "input: 0 tester is here"));
  // The wiki sync's password-carrying post: its redirect to another host is not followed.
  ASSERT_TRUE(orv::e2e::printed(w, "web: /wiki-sync not sent on: " + web->secure_base() +
                                       " answered with a redirect to https://localhost:" + std::to_string(web->port) +
                                       "/front/elsewhere, not followed (the request carries a secret"));
  EXPECT_EQ(web->requests_with(R"("path": "/wiki-sync")"), 1u);
  EXPECT_EQ(web->requests_with("/elsewhere"), 0u) << "nothing reached the other host";
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: ORV_CRASH_FAKE segv"));
  w.client.log += orv::test::read_until(w.client.fd, "\n(end of stream)", 120s);
  auto status = w.child->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_FALSE(status.value->success()) << "the run died";
  EXPECT_EQ(read_file(store / "crashsig.txt"), "11");
  EXPECT_FALSE(fs::is_symlink(store / "crashsig.txt"));
  EXPECT_EQ(fs::status(store / "crashsig.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_file(store / "victim.txt"), "the player keeps this") << "the file the link named is untouched";
  const std::string marker = read_file(store / "running.txt");
  // The client's stamp is this tree's, as the test's own is.
  EXPECT_TRUE(marker.find("\nrunning\norv-client 1897, commit " + std::string(orv::shell::build_commit()) + "; linux x86_64; ") !=
              std::string::npos)
      << marker;
  EXPECT_TRUE(marker.find("send=1\nalive=") != std::string::npos) << marker;
  EXPECT_EQ(web->requests_with(R"("path": "/crash")"), 0u);

  // The next start: the last run is judged, reported and replaced by this run's marker. Its device
  // census goes out as soon as it is in the world, and the front turns it away.
  w.child.reset();
  w.server.reset();
  w.client = {};
  auto census_env = env;
  census_env.push_back({"ORV_CENSUS_AFTER", "0"});
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = census_env, .auto_login = false}));
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: the last run did not end cleanly (kind=signal)"));
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: /crash sent as crash 7"));
  ASSERT_EQ(web->requests_with(R"("path": "/crash")"), 1u);
  std::string crash;
  for (const std::string& line : web->requests())
    if (line.find(R"("path": "/crash")") != std::string::npos) crash = line;
  EXPECT_NE(crash.find(R"(crash\tkind=signal\tbuild=1897\tversion=1.3.59\tplatform=linux)"), std::string::npos) << crash;
  EXPECT_NE(crash.find(R"(\tstate=running\tuptime=)"), std::string::npos) << crash;
  // The lost run's marker named this installation; its report does too.
  const std::string install = read_file(store / "install.txt");
  ASSERT_FALSE(install.empty());
  EXPECT_NE(crash.find("\\tinstall=" + install + "\\tstate=running"), std::string::npos) << crash;
  EXPECT_NE(crash.find(R"(\tsig=SIGSEGV\n\n# Unclean exit, )"), std::string::npos) << crash;
  EXPECT_NE(crash.find("characters: [Hero], unlocked"), std::string::npos) << "the lost run's log (kept every 5 s) travels";
  EXPECT_NE(crash.find("input: 0 <account> is here"), std::string::npos) << "its account line, scrubbed: " << crash;
  EXPECT_EQ(crash.find("tester"), std::string::npos) << "the account name is scrubbed: " << crash;
  EXPECT_FALSE(fs::exists(store / "crashsig.txt"));
  EXPECT_TRUE(wait_for([&] { return read_file(store / "running.txt").find("\nrunning\n") != std::string::npos; }));

  // The player's own report: "/bug" opens the window, Send takes the shot and posts it.
  ASSERT_TRUE(log_in_by_hand(w));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: /census not sent (500 full)"));
  orv::e2e::send_input(w.input, "key Enter\ntype /bug\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: asked by /bug"));
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: window open at Some((225.0, 20.0))"));
  // A description longer than the box: it wraps inside the box and is cut at its edge.
  std::string words = "the bridge is gone";
  for (int i = 0; i < 30; ++i) words += " and the river took the planks with it";
  orv::e2e::send_input(w.input, "type " + words + "\n");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "bug-report-window"));
  orv::e2e::keep_picture(w.shots / "bug-report-window.png", "bug-report-window.png");
  {
    // Between the box's lower edge (y 213) and the "Attached" title (y 224) no letter shows.
    auto picture = orv::e2e::read_picture(w.shots / "bug-report-window.png");
    ASSERT_TRUE(picture);
    std::size_t bright = 0;
    for (std::uint32_t y = 215; y < 222; ++y)
      for (std::uint32_t x = 245; x < 395; ++x) bright += picture->pixels[(static_cast<std::size_t>(y) * picture->width + x) * 4] > 200;
    EXPECT_EQ(bright, 0u) << "the description stays inside its box";
  }
  orv::e2e::click_at(w, 225 + 8 + 28, 20 + 362 + 8);  // Send
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: window out of the way for a shot (now)"));
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: shot taken, 640x480"));
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: /report sent as report 8"));
  std::string report;
  for (const std::string& line : web->requests())
    if (line.find(R"("path": "/report")") != std::string::npos) report = line;
  EXPECT_NE(report.find(R"(# Problem report, )"), std::string::npos) << report;
  EXPECT_NE(report.find(R"(the bridge is gone)"), std::string::npos) << report;
  EXPECT_NE(report.find(R"(## Screenshot\n\ndata:image/jpeg;base64,/9j/)"), std::string::npos) << "a JPEG inside";
  // The game state travels in its fifteen sections, in order, with the account scrubbed.
  std::size_t at = 0;
  for (const char* title : {"When and where", "Session", "Device", "Character", "Options", "Equipment", "Bag",
                            "Bag extensions (Deep Satchel)", "Personal store", "Buffs", "Pointed at", "Nearby (10 tiles)",
                            "Open windows", "Chat and system lines", "Freezes (a click nothing answered, freeze)"}) {
    const std::size_t next = report.find(std::string(R"(\n## )") + title + R"(\n\n)", at);
    EXPECT_NE(next, std::string::npos) << title << " after " << at << ": " << report;
    if (next != std::string::npos) at = next;
  }
  EXPECT_NE(report.find(R"(- This run: 1 login(s), 1 world entry (character switches and reconnects count)\n)"), std::string::npos)
      << report;
  EXPECT_NE(report.find(R"(- Account: <account>\n)"), std::string::npos) << report;
  EXPECT_NE(report.find(R"(- Logged in: 20)"), std::string::npos) << "the login of this connection: " << report;
  EXPECT_NE(report.find(R"(- Name: Hero, )"), std::string::npos) << report;
  EXPECT_NE(report.find(R"(- Pointer at 261,390 of ORV's 640x480 screen\n)"), std::string::npos) << "where Send was: " << report;
  EXPECT_EQ(report.find("tester"), std::string::npos) << "the account name is scrubbed: " << report;
  fs::path folder;
  for (const auto& entry : fs::directory_iterator(store / "reports")) folder = entry.path();
  EXPECT_TRUE(folder.filename().string().ends_with("-Hero")) << folder;
  EXPECT_TRUE(fs::exists(folder / "report.md"));
  EXPECT_TRUE(fs::exists(folder / "log.txt"));
  EXPECT_GT(fs::file_size(folder / "shot.png"), 1000u);
  EXPECT_TRUE(wait_for([&] { return !fs::exists(folder / "unsent.txt"); })) << "the front took it";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_FALSE(fs::exists(store / "running.txt")) << "a clean end removes the marker";
  EXPECT_FALSE(fs::exists(store / "runlog.txt"));
  fs::remove_all(w.home);
}

}  // namespace bug_report_e2e
