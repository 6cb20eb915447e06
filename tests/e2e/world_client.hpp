#pragma once
// What the end-to-end tests share: the generated game data in a test's home folder, and the
// switches that start the real client offscreen against the test server as the tester's account.
#include "engine/os/process.hpp"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace orv::e2e {

// The client's standard error as it comes, read so the client never blocks on a full pipe.
struct ClientOutput {
  int fd = -1;
  std::string log;

  // Waits (generously: a sanitized client on a loaded machine is slow) until `needle` was printed.
  bool wait_line(const std::string& needle, std::chrono::seconds limit = std::chrono::seconds(240)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (log.find(needle) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      log.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
};

// Writes the fixture maker's game data into `data` (with `--characters` the character and
// figure models too); false when the maker cannot run or fails.
inline bool write_fixtures(const std::filesystem::path& data, bool characters = true) {
  engine::os::SpawnOptions quiet;
  quiet.out = engine::os::Stdio::null;
  std::vector<std::string> argv{ORV_FIXTURES_PATH};
  if (characters) argv.push_back("--characters");
  argv.push_back(data.string());
  auto maker = engine::os::spawn(argv, quiet);
  if (!maker.ok()) return false;
  auto done = maker.value->wait();
  return done.ok() && done.value->success();
}

// The client's switches: offscreen at 640 x 480, the home folder and its data, the server, the
// account tester:secret and the character `name`; `more` are added after them.
inline std::vector<engine::os::EnvVar> world_client_env(const std::filesystem::path& home,
                                                        const std::filesystem::path& data,
                                                        const std::string& server_address,
                                                        std::initializer_list<engine::os::EnvVar> more = {},
                                                        const std::string& name = "Hero") {
  std::vector<engine::os::EnvVar> env{{"ORV_OFFSCREEN", "1"},
                                      {"HOME", home.string()},
                                      {"XDG_DATA_HOME", (home / "user").string()},
                                      {"ORV_SIZE", "640x480"},
                                      {"ORV_DATA", data.string()},
                                      {"ORV_SERVER", server_address},
                                      {"ORV_USER", "tester"},
                                      {"ORV_PASS", "secret"},
                                      {"ORV_CHAR", name}};
  env.insert(env.end(), more);
  return env;
}

}  // namespace orv::e2e
