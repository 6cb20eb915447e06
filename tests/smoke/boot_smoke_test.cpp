// The real program, headless with the boot picture asked for: the picture stands, start-up runs
// once, the picture fades away and the program runs on beneath it until it is told to end.
#include "engine/os/process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// Reads the stream until `needle` shows up or the deadline passes; returns everything read.
std::string read_until(int fd, const std::string& needle, std::chrono::seconds limit) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (out.find(needle) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, std::size_t(n));
  }
  return out;
}

TEST(BootSmoke, HeadlessRunShowsTheBootPictureThenRunsOn) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("orv-boot-smoke-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env = {{"ORV_OFFSCREEN", "1"}, {"ORV_BOOT", ""},           {"HOME", home.string()},
                       {"XDG_DATA_HOME", (home / "data").string()},        {"ORV_SIZE", "320x240"}};
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;

  const std::string log = read_until(child.value->stderr_fd(), "boot: the loading picture is gone", std::chrono::seconds(60));
  const auto stood = log.find("boot: the loading picture stood");
  const auto gone = log.find("boot: the loading picture is gone");
  EXPECT_NE(stood, std::string::npos) << log;
  EXPECT_NE(gone, std::string::npos) << log;
  EXPECT_LT(stood, gone);

  auto early = child.value->try_wait();
  ASSERT_TRUE(early.ok());
  EXPECT_FALSE(early.value->has_value()) << "the client ended on its own";
  ::kill(child.value->pid(), SIGTERM);
  read_until(child.value->stderr_fd(), "\n(end of stream)", std::chrono::seconds(30));  // drain until it closes
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text();
  std::filesystem::remove_all(home);
}

}  // namespace
