// Starts the real program without a display and checks that it runs its frame loop and ends
// cleanly, as closing the window would end it.
#include "engine/os/process.hpp"
#include "smoke/child_output.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

TEST(ClientSmoke, HeadlessRunEndsWithZeroOnTermination) {
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("orv-smoke-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env = {{"ORV_OFFSCREEN", "1"}, {"HOME", home.string()}, {"XDG_DATA_HOME", (home / "data").string()},
                       {"ORV_SIZE", "800x600"}};
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;

  // Wait for the frame loop (a loaded machine may take a while to start a sanitized program),
  // then let it run some frames.
  std::string log = orv::test::read_until(child.value->stderr_fd(), "engine: frame loop running", std::chrono::seconds(60));
  ASSERT_NE(log.find("engine: frame loop running"), std::string::npos) << log;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto early = child.value->try_wait();
  ASSERT_TRUE(early.ok());
  ASSERT_FALSE(early.value->has_value()) << "the client ended on its own: " << (*early.value)->text();

  ::kill(child.value->pid(), SIGTERM);
  log += orv::test::read_until(child.value->stderr_fd(), "\n(end of stream)", std::chrono::seconds(30));
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  // The per-user folder was made under XDG_DATA_HOME.
  EXPECT_TRUE(std::filesystem::is_directory(home / "data" / "orv-client"));
  std::filesystem::remove_all(home);
}

}  // namespace
