#pragma once
// What the end-to-end tests share: the generated game data in a test's home folder, and the
// switches that start the real client offscreen against the test server as the tester's account.
#include "engine/os/process.hpp"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace orv::e2e {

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
