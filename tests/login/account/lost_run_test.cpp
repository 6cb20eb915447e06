// A run lost before its end is reported by the next start, from the run log it kept: every account
// that run learned (the saved one at start-up, each one logged in) is gone from that report, though
// the next start has logged in with none.
#include "login/login_fixture.hpp"

#include "bugreport/log_capture.hpp"
#include "bugreport/run_marker.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/http/test_server.hpp"
#include "login/front/actions.hpp"
#include "online/session_record.hpp"
#include "shell/test_env.hpp"

#include <cctype>
#include <fstream>
#include <mutex>
#include <string>

namespace login_test {
namespace {

using namespace orv;

struct LostRun : LoginWorld {
  test::ScopedEnv env;

  void SetUp() override {
    LoginWorld::SetUp();
    online::reset_session_record();
    env.set("ORV_TELEMETRY", "1");  // markers and reports on, as in a player's run
    env.unset("ORV_STORE");         // the store is the user folder of the fixture
  }
  void TearDown() override {
    online::reset_session_record();
    LoginWorld::TearDown();
  }

  // What the next start posts about this run if it ended now: the run log as this run keeps it
  // every 5 s, judged by a start that has seen no account yet and posted to a front here.
  std::string report_of_this_run() {
    {
      engine::World keeper;
      keeper.insert_resource(engine::Time{});
      keeper.resource_mut<engine::Time>().elapsed_secs = 6.0f;
      keeper.run_system(bugreport::run_marker_system);
    }
    online::reset_session_record();
    std::mutex lock;
    std::string crash;
    TestServer front([&](const SeenRequest& r) {
      std::lock_guard held(lock);
      if (r.path == "/crash") crash = r.body;
      return http_reply(200, "crash 1");
    });
    env.set("ORV_FRONT", front.url("").substr(std::string("http://").size()));
    {
      engine::World next;
      next.run_system(bugreport::judge_last_run);
    }  // the report's thread is joined with its world
    std::lock_guard held(lock);
    return crash;
  }
};

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST_F(LostRun, OnTheLoginScreenWithASavedAccount) {
  std::ofstream(login::account_file_path()) << "Keeper7\n";
  start();
  ASSERT_EQ(state().account, "Keeper7");
  // A captured line that names the saved account.
  bugreport::capture_line("login: the password of Keeper7 came from the desktop's secret store");
  bugreport::capture_line("screen: the KEEPER7 banner");
  const std::string report = report_of_this_run();
  ASSERT_NE(report.find("kind=unclean"), std::string::npos) << report;
  EXPECT_NE(report.find("login: the password of <account> came from"), std::string::npos) << report;
  EXPECT_EQ(lower(report).find("keeper7"), std::string::npos) << report;
}

TEST_F(LostRun, AfterTheAccountWasSwitched) {
  start();
  server_says(net::Connected{});
  for (const char* account : {"Firstacct", "Otheracct"}) {
    state().account = account;
    state().password = "secret";
    login::request_login(world());
    server_says(character_list({"Hero"}));
    bugreport::capture_line(std::string("chat: ") + account + " said hello");
  }
  ASSERT_EQ(online::session_record().account, "Otheracct");
  const std::string report = report_of_this_run();
  ASSERT_NE(report.find("kind=unclean"), std::string::npos) << report;
  EXPECT_NE(report.find("chat: <account> said hello\nchat: <account> said hello"), std::string::npos) << report;
  EXPECT_EQ(lower(report).find("firstacct"), std::string::npos) << "the earlier account too: " << report;
  EXPECT_EQ(lower(report).find("otheracct"), std::string::npos) << report;
}

}  // namespace
}  // namespace login_test
