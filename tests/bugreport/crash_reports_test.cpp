// The crash-type reports: the last run's marker judged into its crash line and body, the crash
// line's cleaning, the report date, the bounded log capture, the /crash post with its fall-back,
// the re-send of undelivered bug reports and the hang watchdog's marking.
#include "bugreport/crash_capture.hpp"
#include "bugreport/hang_watch.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_files.hpp"
#include "bugreport/report_relay.hpp"
#include "bugreport/report_send.hpp"
#include "bugreport/run_marker.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/http/test_server.hpp"
#include "engine/window/window.hpp"
#include "online/session_record.hpp"
#include "screen/screen.hpp"
#include "shell/test_env.hpp"
#include "telemetry/device_facts.hpp"
#include "shell/build_identity.hpp"
#include "shell/statics.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

namespace {

using namespace orv;

TEST(LastRun, MarkersBecomeTheirKindFactsAndExtras) {
  struct Case {
    std::string marker;
    std::optional<int> signal;
    std::string line;
    bool send;
  };
  const std::vector<Case> cases{
      {"200\nhung\nmachine\nbuild=1897\tsend=1\nalive=260", 11,
       "crash\tkind=signal\tbuild=1897\tstate=hung\tuptime=60\tsig=SIGSEGV", true},
      {"200\nrunning\nm\nbuild=1\tcolour=red\tmodel=x\tsend=1\tversion=2\nalive=100", 5,
       "crash\tkind=signal\tbuild=1\tmodel=x\tversion=2\tstate=running\tuptime=0\tsig=signal 5", true},
      {"200\nhung\nm\nbuild=1\tsend=0\nalive=210", std::nullopt, "crash\tkind=hang\tbuild=1\tstate=hung\tuptime=10", false},
      {"garbage", std::nullopt, "crash\tkind=unclean\tstate=running\tuptime=0", true},
      {"+300\r\nbackground", 6, "crash\tkind=signal\tstate=background\tuptime=0\tsig=SIGABRT", true},
  };
  for (const Case& c : cases) {
    const bugreport::LastRun run = bugreport::judge_marker(c.marker, "the log", c.signal, 86400);
    EXPECT_EQ(run.crash_line, c.line) << c.marker;
    EXPECT_EQ(run.send, c.send) << c.marker;
  }
  const bugreport::LastRun hung = bugreport::judge_marker("951782400\nhung\nthe machine", "l1\nl2", 11, 951782460);
  EXPECT_EQ(hung.body,
            "# Unclean exit, 2000-02-29 00:01:00 UTC\n\nThe run that started 2000-02-29 00:00:00 UTC did not end by itself. "
            "It had drawn no frame for a while (a hang): the system or the player ended it before it came back.\n\n"
            "## Machine\n\n- the machine\n\n## Log\n\nl1\nl2\n");
  EXPECT_NE(bugreport::judge_marker("1", "", std::nullopt, 2).body.find("- unknown machine\n"), std::string::npos);
}

TEST(CrashLine, ValuesLoseControlCharactersAndAreCut) {
  const std::string hundred(100, 'a');
  const std::string line = bugreport::crash_line("panic", {{"gpu", "tab\there\nnew"}, {"map", ""}, {"os", "\x01"}},
                                                 {{"long", hundred}, {"name", "\xc3\xa9t\xc3\xa9\xc2\x85"}});
  EXPECT_EQ(line, "crash\tkind=panic\tgpu=tabherenew\tos=\tlong=" + std::string(80, 'a') + "\tname=\xc3\xa9t\xc3\xa9");
}

TEST(ReportDate, CivilDatesInUtc) {
  EXPECT_EQ(bugreport::report_date(0), "1970-01-01 00:00:00 UTC");
  EXPECT_EQ(bugreport::report_date(951782400), "2000-02-29 00:00:00 UTC");
  EXPECT_EQ(bugreport::report_date(4102444799), "2099-12-31 23:59:59 UTC");
}

TEST(LogCapture, KeepsTheNewest300AndTheAdapter) {
  const std::uint64_t before = bugreport::captured_line_count();
  for (int i = 0; i < 301; ++i) bugreport::capture_line("line " + std::to_string(i));
  const std::vector<std::string> lines = bugreport::captured_lines();
  ASSERT_EQ(lines.size(), 300u);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 300");
  EXPECT_EQ(bugreport::captured_line_count(), before + 301);
  EXPECT_TRUE(bugreport::build_line().ends_with("; no graphics card yet"));
  telemetry::set_adapter_description("first");
  telemetry::set_adapter_description(bugreport::adapter_record("llvmpipe", true));
  EXPECT_EQ(bugreport::build_line(), "orv-client 1897, commit " + std::string(shell::build_commit()) +
                                          R"(; linux x86_64; AdapterInfo { name: "llvmpipe", backend: Vulkan, software: true })");
  EXPECT_EQ(telemetry::gpu_summary(), "llvmpipe (Vulkan)") << "the session line and the census name the card";
  telemetry::set_adapter_description("");
}

TEST(Scrub, AccountNamesAndWhisperLinesLeaveAutomaticReports) {
  test::ScopedEnv env;
  env.set("ORV_USER", "tester");
  online::reset_session_record();
  online::note_login("mylogin", 100);
  EXPECT_EQ(bugreport::scrub_report_text("login: tester in\nchat: whisper to Bob (3 bytes)\nmylogin ok\n"),
            "login: <account> in\n(a line about a whisper, left out)\n<account> ok\n");
  online::reset_session_record();
}

// Every account the run saw goes, not only the last one logged in: the saved one, an earlier
// login, the game master's list (in the escaped form its line logs), in any letter case.
TEST(Scrub, EveryAccountTheRunSawInAnyLetterCase) {
  test::ScopedEnv env;
  env.unset("ORV_USER");
  online::reset_session_record();
  online::note_own_account("Keeper");          // account.txt, before any login
  online::note_login("first", 100);            // then another account
  online::note_login("second", 200);
  online::note_listed_account("odd\\one");   // another player's: its line doubles the backslash
  online::note_listed_account("firstborn");    // holds an earlier name: the longer one wins
  online::note_listed_account("x");            // a one-letter name: where it stands as a word
  const struct {
    std::string line, scrubbed;
  } cases[] = {
      {"login: the password of keeper came from the desktop's secret store",
       "login: the password of <account> came from the desktop's secret store"},
      {"KEEPER and First and sEcOnD", "<account> and <account> and <account>"},
      {"gm: who Mira (odd\\\\one) lv 3", "gm: who Mira (<account>) lv 3"},
      {"gm: who Ayla (FirstBorn) lv 9", "gm: who Ayla (<account>) lv 9"},
      {"x marks the spot, not the extra box", "<account> marks the spot, not the extra box"},
  };
  for (const auto& c : cases) EXPECT_EQ(bugreport::scrub_report_text(c.line), c.scrubbed) << c.line;
  EXPECT_EQ(online::accounts_seen(), (std::vector<std::string>{"Keeper", "first", "second", "odd\\one", "firstborn", "x"}));
  online::note_own_account("KEEPER");
  EXPECT_EQ(online::accounts_seen().size(), 6u) << "kept once whatever the letter case";
  online::reset_session_record();
}

// Letter case is folded in full Unicode, and a name of one or two characters goes where it
// stands as a word (replaced inside every word, it would leave nothing of the log to read).
TEST(Scrub, NamesInAnyScriptAndShortNamesAsWords) {
  test::ScopedEnv env;
  env.unset("ORV_USER");
  online::reset_session_record();
  online::note_own_account("\xc3\x85sa");              // Åsa
  online::note_listed_account("\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1");  // Σοφία
  online::note_listed_account("\xc3\x98");               // Ø
  online::note_listed_account("Jo");
  online::note_listed_account("q");
  const struct {
    std::string line, scrubbed;
  } cases[] = {
      {"\xc3\xa5sa, \xc3\x85SA and \xc3\x85sa", "<account>, <account> and <account>"},
      {"gm: who Mira (\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1) lv 3 / \xce\xa3\xce\x9f\xce\xa6\xce\x8a\xce\x91",
       "gm: who Mira (<account>) lv 3 / <account>"},
      {"\xc3\xb8 and \xc3\x98, not s\xc3\xb8ster", "<account> and <account>, not s\xc3\xb8ster"},
      {"login: sent for q; JO joined (jolly)", "login: sent for <account>; <account> joined (jolly)"},
      {"quiet queue, q2 and (q)", "quiet queue, q2 and (<account>)"},
      {"bytes \xff q \xff", "bytes \xff <account> \xff"},  // not UTF-8: kept as it is
  };
  for (const auto& c : cases) EXPECT_EQ(bugreport::scrub_report_text(c.line), c.scrubbed) << c.line;
  // The list keeps a name once in that same lower case: the listed Σοφία seen again as the
  // player's own becomes one of theirs (listed first), with the letter case first seen.
  online::note_own_account("\xc3\xa5SA");                                  // åSA
  online::note_own_account("\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1");  // σοφία
  EXPECT_EQ(online::accounts_seen(), (std::vector<std::string>{"\xc3\x85sa", "\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1",
                                                               "\xc3\x98", "Jo", "q"}));
  online::reset_session_record();
}

// Other players' names give way once the list is full; the player's own never do.
TEST(Scrub, TheListKeepsThePlayersOwnAccounts) {
  online::reset_session_record();
  online::note_own_account("mine");
  for (std::size_t i = 0; i < online::kMaxAccountsSeen + 5; ++i) online::note_listed_account("p" + std::to_string(i));
  const std::vector<std::string> seen = online::accounts_seen();
  EXPECT_EQ(seen.size(), online::kMaxAccountsSeen);
  EXPECT_EQ(seen.front(), "mine");
  EXPECT_EQ(seen[1], "p6") << "the oldest listed names went";
  EXPECT_EQ(seen.back(), "p" + std::to_string(online::kMaxAccountsSeen + 4));
  online::reset_session_record();
}

struct Front : ::testing::Test {
  test::ScopedEnv env;
  test::TempDir dir;
  std::mutex lock;
  std::vector<SeenRequest> seen;
  std::map<std::string, int> status;  // by path
  std::unique_ptr<TestServer> server;
  void SetUp() override {
    server = std::make_unique<TestServer>([this](const SeenRequest& r) {
      std::lock_guard l(lock);
      seen.push_back(r);
      auto it = status.find(r.path);
      return http_reply(it == status.end() ? 200 : it->second, " taken \n");
    });
    env.set("ORV_FRONT", server->url("").substr(std::string("http://").size()));
    env.set("ORV_REPORTS", dir.path().string());
    env.unset("ORV_OFFSCREEN");
    env.unset("ORV_USER");
  }
  std::vector<std::string> paths() {
    std::lock_guard l(lock);
    std::vector<std::string> out;
    for (const auto& r : seen) out.push_back(r.path);
    return out;
  }
};

TEST_F(Front, ACrashGoesToReportOnlyWhenTheFrontHasNoCrashEndpoint) {
  bugreport::post_crash_report("crash\tkind=hang", "body");
  ASSERT_EQ(paths(), std::vector<std::string>{"/crash"});
  EXPECT_EQ(seen[0].body, "crash\tkind=hang\n\nbody");
  status["/crash"] = 404;
  bugreport::post_crash_report("crash\tkind=hang", "body");
  EXPECT_EQ(seen.back().path, "/report");
  EXPECT_EQ(seen.back().body, "body");
  status["/crash"] = 500;
  bugreport::post_crash_report("crash\tkind=hang", "body");
  EXPECT_EQ(paths(), (std::vector<std::string>{"/crash", "/crash", "/report", "/crash"}));
  const bugreport::PostResult sent = bugreport::report_post("/report", "x");
  EXPECT_TRUE(sent.ok);
  EXPECT_EQ(sent.text, "taken");
}

TEST_F(Front, UnsentReportsGoNewestFirstAndAFailureKeepsTheRest) {
  for (int i = 1; i <= 7; ++i) {
    std::filesystem::create_directories(dir.path() / ("r" + std::to_string(i)));
    std::ofstream(dir.path() / ("r" + std::to_string(i)) / "unsent.txt") << "report " << i;
  }
  std::filesystem::create_directories(dir.path() / "r9" / "unsent.txt");  // a folder, not a file
  std::vector<std::filesystem::path> files;
  for (int i = 7; i >= 3; --i) files.push_back(*bugreport::unsent_report_file(dir.path() / ("r" + std::to_string(i))));
  EXPECT_FALSE(bugreport::unsent_report_file(dir.path() / "r9"));
  // A file far larger than any report is not read whole, nor sent, nor removed (sparse: no disk).
  std::filesystem::create_directories(dir.path() / "r8");
  std::ofstream(dir.path() / "r8" / "unsent.txt") << "x";
  std::filesystem::resize_file(dir.path() / "r8" / "unsent.txt", (std::uintmax_t{17} << 20));
  files.insert(files.begin(), dir.path() / "r8" / "unsent.txt");
  // The newest is refused as too large (dropped), the next unreachable-like 503 stops the thread.
  int calls = 0;
  server = std::make_unique<TestServer>([&](const SeenRequest& r) {
    std::lock_guard l(lock);
    seen.push_back(r);
    return http_reply(++calls == 1 ? 413 : 503, "no");
  });
  env.set("ORV_FRONT", server->url("").substr(std::string("http://").size()));
  bugreport::send_unsent_thread(files);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].body, "report 7");
  EXPECT_EQ(seen[1].body, "report 6");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "r7" / "unsent.txt"));
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(std::filesystem::exists(dir.path() / ("r" + std::to_string(i)) / "unsent.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "r8" / "unsent.txt"));
}

TEST(ReportFolder, NamedByTheShotTimeAndTheHerosLettersAndDigits) {
  const std::uint64_t at = 1798761600 + 3723;  // 2027-01-01 01:02:03 UTC
  const struct {
    std::string hero, ending;
  } cases[] = {
      {"Bob Lee!", "Bob_Lee_"},
      {"", "nobody"},
      {"\xc3\x89lise", "_lise"},  // one "_" for a letter outside ASCII
      {"../../x", "______x"},       // no way out of the reports folder
      {"\xe6\x97\xa5\xe6\x9c\xac", "__"},
  };
  for (const auto& c : cases) EXPECT_EQ(bugreport::report_folder_name(at, c.hero), "2027-01-01_01-02-03-" + c.ending) << c.hero;
}

// A report that went to "reports-local" because the reports folder could not be made is told it
// goes again at the next start: the next start sends it, beside those of the reports folder,
// newest first by the folders' names.
TEST_F(Front, AReportKeptInTheLocalFolderGoesAgainAtTheNextStart) {
  (void)bugreport::take_report_outcomes();
  env.set("XDG_DATA_HOME", (dir.path() / "data").string());
  std::ofstream(dir.path() / "blocker") << "a file where a folder should be";
  env.set("ORV_REPORTS", (dir.path() / "blocker" / "reports").string());
  status["/report"] = 503;
  bugreport::ReportContent content;
  content.hero = "Bob Lee!";
  content.time = 1798761600;  // 2027-01-01 00:00:00 UTC
  content.png = {1, 2, 3};
  {
    engine::World world;
    world.init_resource<chat::ChatLog>();
    bugreport::save_and_send_report(world, content, "the bridge is gone");
  }  // its post is joined with its world
  const std::filesystem::path kept = dir.path() / "data" / "orv-client" / "reports-local" / "2027-01-01_00-00-00-Bob_Lee_";
  ASSERT_TRUE(std::filesystem::exists(kept / "unsent.txt"));
  EXPECT_EQ(bugreport::take_report_outcomes(), std::vector<bugreport::Outcome>{bugreport::Outcome::Kept});

  const std::filesystem::path older = dir.path() / "reports" / "2026-06-01_00-00-00-Ayla";
  std::filesystem::create_directories(older);
  std::ofstream(older / "unsent.txt") << "the older report";
  env.set("ORV_REPORTS", (dir.path() / "reports").string());
  status["/report"] = 200;
  {
    std::lock_guard l(lock);
    seen.clear();
  }
  {
    engine::World world;
    bugreport::resend_unsent_reports(world);
  }
  std::lock_guard l(lock);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].body.find("the bridge is gone"), std::string::npos) << "the newer one first";
  EXPECT_EQ(seen[1].body, "the older report");
  EXPECT_FALSE(std::filesystem::exists(kept / "unsent.txt"));
  EXPECT_FALSE(std::filesystem::exists(older / "unsent.txt"));
}

// A report's files are replaced whole, never truncated and rewritten in place (a new file takes
// each name), and only the owner reads them or their folder.
TEST_F(Front, AReportsFilesAreReplacedWholeAndTheOwnersAlone) {
  status["/report"] = 503;  // unsent.txt stays
  bugreport::ReportContent content;
  content.hero = "Bob";
  content.time = 1798761600;
  content.png = {1, 2, 3};
  const auto save = [&](std::string_view description) {
    engine::World world;
    world.init_resource<chat::ChatLog>();
    bugreport::save_and_send_report(world, content, description);
  };
  const auto text_of = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  save("the bridge is gone");
  const std::filesystem::path folder = dir.path() / "2027-01-01_00-00-00-Bob";
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const char* name : {"report.md", "log.txt", "shot.png", "unsent.txt"})
    EXPECT_EQ(fs::status(folder / name).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << name;
  for (const char* name : {"report.md", "unsent.txt"}) fs::create_hard_link(folder / name, folder / (std::string("before-") + name));
  save("the well is dry");
  for (const char* name : {"report.md", "unsent.txt"}) {
    EXPECT_NE(text_of(folder / name).find("the well is dry"), std::string::npos) << name;
    EXPECT_NE(text_of(folder / (std::string("before-") + name)).find("the bridge is gone"), std::string::npos)
        << name << ": the old file was not rewritten";
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(HangWatch, AStallIsMarkedOnceAndNotWhileSuspended) {
  test::ScopedEnv env;
  test::TempDir dir;
  env.set("ORV_STORE", dir.path().string());
  bugreport::last_frame_ms = 1'000'000;
  bugreport::hang_seen_at = 0;
  bugreport::window_focused = false;
  EXPECT_FALSE(bugreport::hang_check(1'004'000, 3000, false)) << "unfocused without a set threshold";
  bugreport::in_background = true;
  EXPECT_FALSE(bugreport::hang_check(1'004'000, 3000, true));
  bugreport::in_background = false;
  EXPECT_FALSE(bugreport::hang_check(1'003'000, 3000, true)) << "not past the threshold";
  EXPECT_TRUE(bugreport::hang_check(1'004'000, 3000, true));
  EXPECT_FALSE(bugreport::hang_check(1'100'000, 3000, true)) << "the same stall again";
  std::ifstream in(dir.path() / "running.txt");
  std::string start, state;
  std::getline(in, start);
  std::getline(in, state);
  EXPECT_EQ(state, "hung");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "runlog.txt"));
  bugreport::hang_seen_at = 0;
  bugreport::last_frame_ms = 0;
  bugreport::window_focused = true;
}

// The crash switch fires once, its delay after the world first shows: the delay is any number of
// seconds after the at sign (a negative one fires at once), else 5.
TEST(CrashFake, FiresOnceItsDelayAfterTheWorldShows) {
  struct Case {
    const char* value;
    float fires_at;
  };
  for (const Case c : {Case{"nothing-known@2.5", 2.5f}, Case{"nothing-known@-1", 0.0f}, Case{"nothing-known@soon", 5.0f},
                       Case{"nothing-known", 5.0f}}) {
    SCOPED_TRACE(c.value);
    test::ScopedEnv env;
    env.set("ORV_CRASH_FAKE", c.value);
    std::mutex lock;
    int unknown = 0;
    const int layer = engine::log::add_layer([&](const engine::log::Record& r) {
      std::scoped_lock held(lock);
      if (r.level == engine::log::Level::warn &&
          r.message == "bugreport: ORV_CRASH_FAKE 'nothing-known' unknown (panic, abort, segv, hang, exit)")
        ++unknown;
    });
    engine::World world;
    world.insert_resource(engine::State<screen::Screen>{screen::Screen::World});
    world.insert_resource(engine::Time{});
    const auto at = [&](float t) {
      world.resource_mut<engine::Time>().elapsed_secs = t;
      world.run_system(bugreport::crash_fake_system);
      std::scoped_lock held(lock);
      return unknown;
    };
    EXPECT_EQ(at(0.0f), c.fires_at <= 0.0f ? 1 : 0) << "the world first shows";
    if (c.fires_at > 0.0f) {
      EXPECT_EQ(at(c.fires_at - 0.1f), 0);
      EXPECT_EQ(at(c.fires_at), 1);
    }
    EXPECT_EQ(at(c.fires_at + 60.0f), 1) << "once a run";
    engine::log::remove_layer(layer);
  }
}

std::string read_whole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The crash capture keeps the run's start and the signature file's path in the run's once-set
// statics, and a fatal signal writes its number to that file. The child of the death test runs
// this test again up to the statement: it finds the parent's folder in the environment.
TEST(CrashCaptureDeathTest, TheRunsStaticsHoldItsStartAndTheFileASignalWrites) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr const char* kFolder = "ORV_TEST_CRASH_FOLDER";
  std::optional<test::TempDir> own;
  std::filesystem::path store;
  if (const char* given = std::getenv(kFolder)) {
    store = given;
  } else {
    own.emplace();
    store = own->path();
  }
  test::ScopedEnv env;
  env.set(kFolder, store.string()).set("ORV_STORE", store.string()).unset("ORV_OFFSCREEN").unset("ORV_USER");
  EXPECT_EXIT(
      {
        // The sanitizers' own fatal handlers would end the child another way.
        for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::signal(sig, SIG_DFL);
        bugreport::install_crash_capture();
        const std::string* path = shell::crash_signature_path();
        if (shell::run_start() == nullptr || path == nullptr || *path != (store / "crashsig.txt").string()) {
          std::fputs("the statics are not set", stderr);
          std::_Exit(1);
        }
        ::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(read_whole(store / "crashsig.txt"), "11");
}

// The capture layer goes in with the program's log settings, not with the crash capture before
// them: a line logged in between is not among the lines the reports quote.
TEST(LogCaptureDeathTest, TheLayerGoesInWithTheLogSettings) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::ScopedEnv env;
  env.set("ORV_OFFSCREEN", "1");
  EXPECT_EXIT(
      {
        bugreport::install_crash_capture();
        const std::uint64_t before = bugreport::captured_line_count();
        ORV_LOG(info, "orv_client::test", "test: before the log settings");
        if (bugreport::captured_line_count() != before) {
          std::fputs("captured before the log settings", stderr);
          std::_Exit(1);
        }
        engine::App app;
        engine::LogPlugin log;
        log.extra_layers.push_back(bugreport::log_capture_layer());
        app.add_plugins(std::move(log));
        ORV_LOG(warn, "orv_client::test", "test: after them");
        const std::vector<std::string> lines = bugreport::captured_lines();
        constexpr std::string_view kLine = " WARN orv_client::test: test: after them";  // after hh:mm:ss.mmm
        if (lines.empty() || lines.back().size() != 12 + kLine.size() || !lines.back().ends_with(kLine)) {
          std::fputs("not captured after them", stderr);
          std::_Exit(2);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// The next start reports the lost run before it logs in itself: the run log leaves the run that
// knew its account scrubbed, from the 5 s keeper and from the hang watchdog alike.
TEST(RunLog, IsScrubbedWhenWrittenWhileTheRunKnowsItsAccount) {
  test::ScopedEnv env;
  test::TempDir dir;
  env.set("ORV_STORE", dir.path().string());
  env.set("ORV_TELEMETRY", "1");
  env.unset("ORV_USER");
  online::note_login("lostrunner", 100);
  bugreport::capture_line("login: lostrunner logged in");
  engine::World world;
  world.insert_resource(engine::Time{});
  world.resource_mut<engine::Time>().elapsed_secs = 6.0f;
  world.run_system(bugreport::run_marker_system);
  std::string runlog = read_whole(dir.path() / "runlog.txt");
  EXPECT_NE(runlog.find("login: <account> logged in"), std::string::npos) << runlog;
  EXPECT_EQ(runlog.find("lostrunner"), std::string::npos) << runlog;

  std::filesystem::remove(dir.path() / "runlog.txt");
  bugreport::last_frame_ms = 1'000'000;
  bugreport::hang_seen_at = 0;
  ASSERT_TRUE(bugreport::hang_check(1'004'000, 3000, true));
  runlog = read_whole(dir.path() / "runlog.txt");
  EXPECT_NE(runlog.find("login: <account> logged in"), std::string::npos) << runlog;
  EXPECT_EQ(runlog.find("lostrunner"), std::string::npos) << runlog;
  bugreport::hang_seen_at = 0;
  bugreport::last_frame_ms = 0;
  online::reset_session_record();
}

std::string marker_state(const std::filesystem::path& dir) {
  std::ifstream in(dir / "running.txt");
  std::string start, state;
  std::getline(in, start);
  std::getline(in, state);
  return state;
}

// The marker carries the facts with the install id, so the next start's unclean-exit report
// names the installation it came from.
TEST(RunMarker, ItsFactsLineCarriesTheInstallIdToTheNextStartsReport) {
  test::ScopedEnv env;
  test::TempDir dir;
  env.set("ORV_STORE", dir.path().string());
  env.set("ORV_TELEMETRY", "1");
  bugreport::write_run_marker("running");
  const std::string id = telemetry::install_id();
  ASSERT_FALSE(id.empty());
  const std::string marker = read_whole(dir.path() / "running.txt");
  EXPECT_NE(marker.find("\tinstall=" + id + "\tsend="), std::string::npos) << marker;
  const bugreport::LastRun run = bugreport::judge_marker(marker, "the log", 11, bugreport::unix_now() + 5);
  EXPECT_NE(run.crash_line.find("\tinstall=" + id + "\tstate=running\t"), std::string::npos) << run.crash_line;
}

TEST(RunMarker, ASuspendedRunIsMarkedBackgroundUntilItResumes) {
  test::ScopedEnv env;
  test::TempDir dir;
  env.set("ORV_STORE", dir.path().string());
  env.set("ORV_TELEMETRY", "1");
  engine::World world;
  world.add_message<engine::AppLifecycle>();
  bugreport::write_run_marker("running");
  const struct {
    engine::AppLifecycle event;
    std::string_view state;
    bool away;
  } steps[] = {{engine::AppLifecycle::WillSuspend, "background", true},
               {engine::AppLifecycle::Idle, "background", true},
               {engine::AppLifecycle::WillResume, "running", false},
               {engine::AppLifecycle::Suspended, "background", true},
               {engine::AppLifecycle::Running, "running", false}};
  for (const auto& step : steps) {
    world.write(step.event);
    world.run_system(bugreport::lifecycle_marker_system);
    EXPECT_EQ(marker_state(dir.path()), step.state) << static_cast<int>(step.event);
    EXPECT_EQ(bugreport::in_background.load(), step.away);
  }
  // A quiet test run leaves the marker alone.
  env.unset("ORV_TELEMETRY");
  env.set("ORV_OFFSCREEN", "1");
  world.write(engine::AppLifecycle::Suspended);
  world.run_system(bugreport::lifecycle_marker_system);
  EXPECT_EQ(marker_state(dir.path()), "running");
  bugreport::in_background = false;
}

}  // namespace
