// The real program, headless with the boot picture asked for: the picture stands, start-up runs
// once, the picture fades away and the program runs on beneath it until it is told to end.
#include "engine/os/process.hpp"
#include "fixtures/test_map.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "smoke/child_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using orv::test::read_until;

TEST(BootSmoke, HeadlessRunShowsTheBootPictureThenRunsOn) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("orv-boot-smoke-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run could carry the same name.
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "Data");
  const auto keys = orv::terrain::terrain_keys_from_settings();
  ASSERT_TRUE(keys);
  orv::fixtures::write_test_map(home / "Data", {.folder = 1, .objects = 4}, *keys);
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::null;
  // The client's log lines are read from standard error through this pipe.
  options.err = engine::os::Stdio::pipe;
  // Home, data and overlay folders all lie under the temporary folder, which keeps the run away
  // from the user's own files.
  options.extra_env = {{"ORV_OFFSCREEN", "1"},          {"ORV_BOOT", ""},
                       {"HOME", home.string()},         {"XDG_DATA_HOME", (home / "data").string()},
                       {"ORV_DATA", (home / "Data").string()}, {"ORV_OVERLAY", (home / "Overlay").string()},
                       {"ORV_SERVER", "127.0.0.1:1"},   {"ORV_FRONT", "127.0.0.1:1"},
                       {"ORV_SIZE", "320x240"}};
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;

  // This also returns when the stream ends or after 60 seconds, so both lines are looked up in the
  // log afterwards.
  const std::string log = read_until(child.value->stderr_fd(), "boot: the loading picture is gone", std::chrono::seconds(60));
  const auto stood = log.find("boot: the loading picture stood");
  const auto gone = log.find("boot: the loading picture is gone");
  // These checks don't stop the test, so the child is still told to end below.
  EXPECT_NE(stood, std::string::npos) << log;
  EXPECT_NE(gone, std::string::npos) << log;
  EXPECT_LT(stood, gone);

  auto early = child.value->try_wait();
  ASSERT_TRUE(early.ok());
  // No exit status yet means the client is still running after the picture has gone.
  EXPECT_FALSE(early.value->has_value()) << "the client ended on its own";
  ::kill(child.value->pid(), SIGTERM);
  // Emptying the pipe keeps the client from blocking on a full one while it shuts down.
  read_until(child.value->stderr_fd(), "\n(end of stream)", std::chrono::seconds(30));  // drain until it closes
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  // Success after SIGTERM means the client caught the signal and exited normally, rather than
  // being killed by it.
  EXPECT_TRUE(status.value->success()) << status.value->text();
  std::filesystem::remove_all(home);
}

}  // namespace
