// The session line's send against the test web front on loopback.
#include "e2e/test_web.hpp"
#include "telemetry/device_facts.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/window/window.hpp"
#include "shell/test_env.hpp"
#include "telemetry/plugin.hpp"
#include "telemetry/session.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace orv::telemetry;

TEST(SessionSend, SuccessRemovesOnlyTheSentLineErrorsAndPlainHostsKeepIt) {
  const fs::path dir = fs::temp_directory_path() / ("orv-telemetry-send-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "answers.json") << R"({"POST /telemetry": [200, "ok"]})";
  auto web = orv::e2e::TestWeb::start(dir, {"--plain"});
  ASSERT_TRUE(web);
  ::setenv("ORV_STORE", dir.c_str(), 1);
  ::setenv("ORV_FRONT", ("127.0.0.1:" + std::to_string(web->port)).c_str(), 1);

  // The periodic line is on its way while the final line takes its place in the file.
  write_store_file("telemetry.txt", "session\tsid=b\tfinal=1");
  post_session_line("session\tsid=a\tfinal=0");
  EXPECT_EQ(read_store_file("telemetry.txt"), "session\tsid=b\tfinal=1");
  EXPECT_EQ(web->requests_with("sid=a"), 1u);
  post_session_line("session\tsid=b\tfinal=1");
  EXPECT_FALSE(read_store_file("telemetry.txt"));

  std::ofstream(dir / "answers.json") << R"({"POST /telemetry": [404, "gone"]})";
  write_store_file("telemetry.txt", "session\tsid=c");
  post_session_line("session\tsid=c");
  EXPECT_EQ(read_store_file("telemetry.txt"), "session\tsid=c");
  EXPECT_EQ(web->requests_with("sid=c"), 1u);

  // The line carries the install id: it never goes over plain HTTP to another computer. (0.0.0.0
  // is no loopback name, yet reaches this computer's recorder.)
  ::setenv("ORV_FRONT", ("0.0.0.0:" + std::to_string(web->port)).c_str(), 1);
  std::ofstream(dir / "answers.json") << R"({"POST /telemetry": [200, "ok"]})";
  write_store_file("telemetry.txt", "session\tsid=d");
  post_session_line("session\tsid=d");
  EXPECT_EQ(read_store_file("telemetry.txt"), "session\tsid=d");
  EXPECT_EQ(web->requests_with("sid=d"), 0u);

  ::unsetenv("ORV_FRONT");
  ::unsetenv("ORV_STORE");
  web.reset();
  fs::remove_all(dir);
}

}  // namespace

namespace {

// A suspend sends the session line at once, between the periodic lines.
TEST(SessionSend, ASuspendSendsTheLineBeforeItsTime) {
  orv::test::ScopedEnv env;
  orv::test::TempDir dir;
  env.set("ORV_STORE", dir.path().string());
  env.set("ORV_TELEMETRY", "1");
  env.set("ORV_FRONT", "127.0.0.1:1");
  engine::App app;
  app.add_plugins(TelemetryPlugin{});
  engine::World& world = app.world();
  world.add_message<engine::AppLifecycle>();
  world.insert_resource(engine::Time{});
  world.spawn(engine::Window{}, engine::PrimaryWindow{});
  auto& session = world.resource_mut<Session>();
  session.world_entered = true;
  session.last_line_time = 0.0f;
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 10.0;

  world.write(engine::AppLifecycle::Suspended);  // away already: nothing more to say
  world.run_system(write_session_line);
  EXPECT_FALSE(read_store_file("telemetry.txt")) << "ten seconds in, no periodic line yet";
  world.write(engine::AppLifecycle::WillSuspend);
  world.run_system(write_session_line);
  const auto line = read_store_file("telemetry.txt");
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->starts_with("session\t")) << *line;
  EXPECT_EQ(world.resource<Session>().last_line_time, 10.0f) << "the interval starts again";
}

}  // namespace
