// Starts the real program without a display and checks that it runs its frame loop and ends
// cleanly, as closing the window would end it.
#include "engine/os/process.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string read_all(int fd) {
  std::string out;
  char buf[4096];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, std::size_t(n));
  }
  return out;
}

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

  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  auto early = child.value->try_wait();
  ASSERT_TRUE(early.ok());
  ASSERT_FALSE(early.value->has_value()) << "the client ended on its own: " << (*early.value)->text();

  ::kill(child.value->pid(), SIGTERM);
  std::string log = read_all(child.value->stderr_fd());
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  // The per-user folder was made under XDG_DATA_HOME.
  EXPECT_TRUE(std::filesystem::is_directory(home / "data" / "orv-client"));
  std::filesystem::remove_all(home);
}

}  // namespace
