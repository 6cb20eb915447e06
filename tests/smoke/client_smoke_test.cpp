// Starts the real program without a display and checks that it runs its frame loop and ends
// cleanly, as closing the window would end it.
#include "engine/os/process.hpp"
#include "fixtures/test_map.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "smoke/child_output.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

TEST(ClientSmoke, HeadlessRunEndsWithZeroOnTermination) {
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("orv-smoke-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "Data");
  const auto keys = orv::terrain::terrain_keys_from_settings();
  ASSERT_TRUE(keys);
  orv::fixtures::write_test_map(home / "Data", {.folder = 1, .objects = 4}, *keys);
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env = {{"ORV_OFFSCREEN", "1"},          {"HOME", home.string()},
                       {"XDG_DATA_HOME", (home / "data").string()}, {"ORV_DATA", (home / "Data").string()},
                       {"ORV_OVERLAY", (home / "Overlay").string()}, {"ORV_SERVER", "127.0.0.1:1"},
                       {"ORV_FRONT", "127.0.0.1:1"},    {"ORV_SIZE", "800x600"}};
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

// A home map whose tile-layer file was cut short: the client says so and ends by its normal exit
// path, with nothing left over for the leak checker of the sanitized build.
TEST(ClientSmoke, ATruncatedTerrainFileEndsTheRunWithItsMessage) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("orv-smoke-cut-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const fs::path data = home / "Data";
  fs::create_directories(data);
  const auto keys = orv::terrain::terrain_keys_from_settings();
  ASSERT_TRUE(keys);
  orv::fixtures::write_test_map(data, {.folder = 1, .objects = 4}, *keys);
  const fs::path layers = data / "World1" / "EncTerrain1.map";
  ASSERT_TRUE(fs::exists(layers));
  fs::resize_file(layers, fs::file_size(layers) / 3);

  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::null;
  options.err = engine::os::Stdio::pipe;
  options.extra_env = {{"HOME", home.string()},           {"XDG_DATA_HOME", (home / "user").string()},
                       {"ORV_DATA", data.string()},       {"ORV_OVERLAY", (home / "Overlay").string()},
                       {"ORV_SERVER", "127.0.0.1:1"},     {"ORV_FRONT", "127.0.0.1:1"},
                       {"ORV_SIZE", "800x600"},           {"ORV_OFFSCREEN", "1"}};
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  // The whole of standard error, up to its end (a sanitized start on a loaded machine is slow).
  const std::string log =
      orv::test::read_until(child.value->stderr_fd(), "\n(end of stream)", std::chrono::seconds(120));
  // Its stream closed: the process ends within moments (the leak check runs last).
  bool ended = false;
  for (int i = 0; i < 600 && !ended; ++i) {
    auto now = child.value->try_wait();
    ASSERT_TRUE(now.ok());
    ended = now.value->has_value();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) (void)child.value->kill();
  auto status = child.value->wait();
  ASSERT_TRUE(status.ok());
  ASSERT_TRUE(ended) << "the client did not end:\n" << log;
  EXPECT_NE(log.find("no terrain files in"), std::string::npos) << log;
  EXPECT_EQ(log.find("LeakSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << log;
  fs::remove_all(home);
}

}  // namespace
