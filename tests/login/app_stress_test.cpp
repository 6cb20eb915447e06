// Apps with the online and login plugins started and dropped in quick succession against
// loopback servers: dropping the App stops and joins every thread it started (the session and
// its writer, the maintenance check, the secret-store jobs), whatever each was waiting for.
#include "login_fixture.hpp"

#include "login/account/account_file.hpp"
#include "login/front/actions.hpp"
#include "net/test_server.hpp"
#include "support/threads.hpp"

#include "engine/net/socket.hpp"

#include <chrono>
#include <thread>

namespace login_test {
namespace {

using namespace orv;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using net::testing::TestServer;
using orv::test::no_threads_named;

class AppStress : public LoginWorld {
 protected:
  // Builds the App with the real dialler (net::start_session) and runs one frame.
  void start_real() {
    app = std::make_unique<engine::App>();
    app->insert_resource(engine::TimeUpdateStrategy{0.1});
    app->add_plugins(online::OnlinePlugin{});
    app->add_plugins(login::LoginPlugin{});
    ASSERT_TRUE(app->finish());
    frame();
  }

  template <class Pred>
  bool until(Pred done, std::chrono::milliseconds timeout = 10s) {
    auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      frame();
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }
};

TEST_F(AppStress, StartAndDropAppsInQuickSuccession) {
  auto server = TestServer::start({"--account", "tester:secret"});
  ASSERT_TRUE(server);
  // Never accepts: a session waits for its greeting, a web request for its answer.
  auto silent = engine::net::listen_loopback();
  ASSERT_TRUE(silent);
  std::string silent_address = "127.0.0.1:" + std::to_string(silent->port);
  // Nobody listens on port 1, and no test server gets it (they bind ephemeral ports): a freed
  // ephemeral port could go to another test's server meanwhile.
  const std::string closed_address = "127.0.0.1:1";
  std::filesystem::create_directories(login::account_file_path().parent_path());

  constexpr int kCycles = 16;
  auto deadline = Clock::now() + 90s;
  for (int i = 0; i < kCycles && Clock::now() < deadline; ++i) {
    int variant = i % 4;
    SCOPED_TRACE("cycle " + std::to_string(i) + ", variant " + std::to_string(variant));
    // A saved account name: the start-up asks the secret store for its password on a job.
    if (i % 2 == 0) {
      ASSERT_TRUE(login::write_account_file(login::account_file_path(), "tester"));
    } else {
      std::filesystem::remove(login::account_file_path());
    }
    ::setenv("ORV_FRONT", "127.0.0.1:1", 1);
    switch (variant) {
      case 0:  // dropped while the session dials
        ::setenv("ORV_SERVER", server->address().c_str(), 1);
        start_real();
        break;
      case 1:  // mid-login
        ::setenv("ORV_SERVER", server->address().c_str(), 1);
        start_real();
        ASSERT_TRUE(until([&] { return state().ready; }));
        state().account = "tester";
        state().password = "secret";
        login::press_act(world(), login::Act{login::ActTag::Connect});
        frames(i % 3);
        break;
      case 2:  // the session stuck in the connect dialogue
        ::setenv("ORV_SERVER", silent_address.c_str(), 1);
        start_real();
        frames(3);
        break;
      case 3:  // no server: offline, and the maintenance check hangs on a silent front
        ::setenv("ORV_SERVER", closed_address.c_str(), 1);
        ::setenv("ORV_FRONT", silent_address.c_str(), 1);
        start_real();
        ASSERT_TRUE(until([&] { return state().server_down && login::maintenance_check_running(); }));
        break;
    }
    auto start = Clock::now();
    app.reset();
    EXPECT_LT(Clock::now() - start, 5s) << "dropping the App waits on its threads only briefly";
    EXPECT_FALSE(login::maintenance_check_running());
    EXPECT_TRUE(no_threads_named("orv-")) << "a thread outlived the App";
  }
}

}  // namespace
}  // namespace login_test
