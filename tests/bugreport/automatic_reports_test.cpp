// The reports the client sends by itself, through their systems against a front on this
// computer: the census a while into the world (once, and never in a quiet test run), the hang
// report when the frames come back (at most three a run), the first freeze of a run, and the
// report of an internal failure (once a process).
#include "bugreport/census.hpp"
#include "bugreport/crash_capture.hpp"
#include "bugreport/hang_watch.hpp"

#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/http/test_server.hpp"
#include "engine/window/window.hpp"
#include "freeze/freeze.hpp"
#include "menu/menu_plugin.hpp"
#include "screen/screen.hpp"
#include "shell/test_env.hpp"
#include "telemetry/device_facts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace orv;

// Runs a local server in place of the real front and records each request. The server is declared
// last and so destroyed first, while the lock and the list its handler uses still exist.
struct Automatic : ::testing::Test {
  test::ScopedEnv env;
  test::TempDir store;
  std::mutex lock;
  std::vector<SeenRequest> seen;
  std::unique_ptr<TestServer> front;

  void SetUp() override {
    front = std::make_unique<TestServer>([this](const SeenRequest& r) {
      std::lock_guard l(lock);
      seen.push_back(r);
      return http_reply(200, "ok");
    });
    env.set("ORV_FRONT", front->url("").substr(std::string("http://").size()));
    env.set("ORV_STORE", store.path().string());
    env.set("ORV_TELEMETRY", "1");  // a test run that reports
    env.unset("ORV_OFFSCREEN");
    env.unset("ORV_USER");
    env.unset("ORV_CENSUS");
    // This flag is global and one test switches it off, so every test sets it again.
    menu::usage_stats_flag = true;
  }
  // Returns copies made under the lock, so callers can walk the result while the server may still
  // be adding requests.
  std::vector<SeenRequest> posts(std::string_view path) {
    std::lock_guard l(lock);
    std::vector<SeenRequest> out;
    for (const SeenRequest& r : seen)
      if (r.path == path) out.push_back(r);
    return out;
  }
};

// A world in the world screen with a window, at the given clock.
std::unique_ptr<engine::World> world_at(float secs) {
  auto w = std::make_unique<engine::World>();
  w->insert_resource(engine::State<screen::Screen>{screen::Screen::World});
  w->insert_resource(engine::Time{});
  engine::Window window;
  window.resolution.physical_width = 800;
  window.resolution.physical_height = 600;
  w->spawn(std::move(window), engine::PrimaryWindow{});
  // The census reads its wait and its frame rate from this clock, which the tests move by hand.
  w->resource_mut<engine::Time>().elapsed_secs_f64 = secs;
  return w;
}

TEST_F(Automatic, TheCensusGoesOnceAfterItsWaitWithTheFrameRateOverASecondAtLeast) {
  env.set("ORV_CENSUS_AFTER", "0.5");
  {
    auto w = world_at(10.0f);
    // The wait of 0.5 s from 10.0 is over at 10.6, on the third run. Three frames over 0.6 s would
    // give 5 a second, but the span counts as at least one second, so the line says 3. The runs at
    // 11.0 and 12.0 must send nothing more.
    for (double t : {10.0, 10.3, 10.6, 11.0, 12.0}) {
      w->resource_mut<engine::Time>().elapsed_secs_f64 = t;
      w->run_system(bugreport::run_census);
    }
    // The post runs on a thread the world stops when it ends.
    for (int i = 0; i < 200 && posts("/census").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  const auto census = posts("/census");
  ASSERT_EQ(census.size(), 1u);
  EXPECT_NE(census[0].body.find("\tscreen=800x600\t"), std::string::npos) << census[0].body;
  EXPECT_NE(census[0].body.find("\tfps=3\t"), std::string::npos) << "three frames in 0.6 s count over one second";
  EXPECT_NE(census[0].body.find("\tworld=10\t"), std::string::npos);

  env.unset("ORV_TELEMETRY");
  env.set("ORV_USER", "tester");  // a quiet test run: no census
  {
    // A new world starts without the first one's state, so it is the quiet run, and not the
    // once-only rule, that holds the census back.
    auto w = world_at(20.0f);
    for (double t : {20.0, 21.0, 22.0}) {
      w->resource_mut<engine::Time>().elapsed_secs_f64 = t;
      w->run_system(bugreport::run_census);
    }
  }
  EXPECT_EQ(posts("/census").size(), 1u);
}

TEST_F(Automatic, AHangIsReportedWhenTheFramesComeBackAtMostThreeTimes) {
  {
    engine::World w;
    for (int i = 0; i < 4; ++i) {
      // Pretends that the watchdog saw the stall begin 12 s ago. The report then says "12." and
      // some fraction, which is why the check below stops at the point.
      bugreport::hang_seen_at = bugreport::unix_millis_now() - 12'000;
      w.run_system(bugreport::frames_back_system);
      // The mark is cleared on the fourth round too, although that hang is beyond the limit and
      // sends no report.
      EXPECT_EQ(bugreport::hang_seen_at.load(), 0u) << "taken";
    }
    w.run_system(bugreport::frames_back_system);  // no new hang: nothing
  }
  const auto crashes = posts("/crash");
  ASSERT_EQ(crashes.size(), 3u);
  for (const SeenRequest& r : crashes) {
    // rfind with position 0 tests for a prefix: the crash line has to open the body.
    EXPECT_EQ(r.body.rfind("crash\tkind=hang\t", 0), 0u) << r.body;
    EXPECT_NE(r.body.find("\tinstall=" + telemetry::install_id() + "\tuptime="), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("# Hang, "), std::string::npos);
    EXPECT_NE(r.body.find("The game drew no frame for 12."), std::string::npos) << r.body;
  }
}

TEST_F(Automatic, TheFirstFreezeOfARunIsReportedOnceAndOnlyWithUsageStats) {
  {
    engine::World w;
    w.run_system(bugreport::freeze_report_system);
    EXPECT_TRUE(posts("/crash").empty()) << "no freeze yet";
  }
  freeze::PendingClick click;
  click.text = "a click at 300,200 did nothing";
  (void)freeze::report_freeze(click, 2.0, freeze::FreezeFacts{});
  // The newest entry in the list is the freeze just reported, and its text must turn up in the
  // report.
  const std::string headline = freeze::recent_freezes().back();
  menu::usage_stats_flag = false;
  {
    engine::World w;
    w.run_system(bugreport::freeze_report_system);
  }
  // Being switched off must not use up the run's single report: the same freeze is still sent once
  // the flag is back on.
  EXPECT_TRUE(posts("/crash").empty()) << "usage stats off";
  menu::usage_stats_flag = true;
  {
    engine::World w;
    w.run_system(bugreport::freeze_report_system);
    // The second run sees the same freeze and must stay silent.
    w.run_system(bugreport::freeze_report_system);
  }
  const auto crashes = posts("/crash");
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0].body.rfind("crash\tkind=freeze\t", 0), 0u) << crashes[0].body;
  EXPECT_NE(crashes[0].body.find("\tinstall=" + telemetry::install_id() + "\tuptime="), std::string::npos);
  EXPECT_NE(crashes[0].body.find("# Freeze, "), std::string::npos);
  EXPECT_NE(crashes[0].body.find(headline), std::string::npos) << "the freeze's own line heads it";
}

TEST_F(Automatic, AnInternalFailureIsReportedOnceAProcess) {
  // No world is involved here, and the posts are read straight after the calls, so the report has
  // to be delivered by the time the function returns.
  bugreport::report_panic("std::terminate", "an uncaught exception: boom");
  bugreport::report_panic("std::terminate", "a second one");
  const auto crashes = posts("/crash");
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0].body.rfind("crash\tkind=panic\t", 0), 0u) << crashes[0].body;
  EXPECT_NE(crashes[0].body.find("\tinstall=" + telemetry::install_id() + "\tuptime="), std::string::npos)
      << crashes[0].body;
  EXPECT_NE(crashes[0].body.find("# The game stopped, "), std::string::npos);
  // Both arguments appear on lines of their own, and the text is that of the first call; the
  // second call is dropped.
  EXPECT_NE(crashes[0].body.find("std::terminate\nan uncaught exception: boom\n"), std::string::npos) << crashes[0].body;
}

}  // namespace
