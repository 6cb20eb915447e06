// The session line's send against the test web front on loopback.
#include "e2e/test_web.hpp"
#include "telemetry/device_facts.hpp"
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
