#pragma once
// What the end-to-end tests share: the generated game data in a test's home folder, and the
// switches that start the real client offscreen against the test server as the tester's account.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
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
      if (!drain(200)) return false;
    }
    return true;
  }

  // Reads what comes within `millis`; false once the stream has ended.
  bool drain(int millis) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, millis) <= 0) return true;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    log.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
};

// Runs the fixture maker with `mode` (none, "--characters" or "--demo") into `data`; false when it
// cannot run or fails.
inline bool run_fixture_maker(const std::filesystem::path& data, const std::string& mode) {
  engine::os::SpawnOptions quiet;
  quiet.out = engine::os::Stdio::null;
  std::vector<std::string> argv{ORV_FIXTURES_PATH};
  if (!mode.empty()) argv.push_back(mode);
  argv.push_back(data.string());
  auto maker = engine::os::spawn(argv, quiet);
  if (!maker.ok()) return false;
  auto done = maker.value->wait();
  return done.ok() && done.value->success();
}

// The fixture maker's output for `mode`, made once per build of the maker beside its binary (its
// output depends on nothing but its build: a sanitized maker run took a second of CPU in every
// client run); none when the maker's build time cannot be read or the folder cannot be made.
inline std::optional<std::filesystem::path> cached_fixtures(const std::string& kind, const std::string& mode) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path maker = ORV_FIXTURES_PATH;
  const auto built = fs::last_write_time(maker, error).time_since_epoch().count();
  if (error) return std::nullopt;
  const std::string prefix = "e2e-fixtures-" + kind + "-";
  const fs::path cache = maker.parent_path() / (prefix + std::to_string(static_cast<unsigned long long>(built)));
  if (fs::is_directory(cache)) return cache;
  // Made aside and renamed, so a run beside this one never copies half of it.
  const fs::path part = cache.string() + ".part-" + std::to_string(::getpid());
  fs::remove_all(part, error);
  if (!run_fixture_maker(part, mode)) return std::nullopt;
  fs::rename(part, cache, error);
  if (error) {
    fs::remove_all(part, error);  // another run's copy came first
  } else {
    // The copies of earlier builds of the maker go.
    for (const auto& entry : fs::directory_iterator(maker.parent_path(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && entry.path() != cache && name.find(".part-") == std::string::npos)
        fs::remove_all(entry.path(), error);
    }
  }
  if (!fs::is_directory(cache)) return std::nullopt;
  return cache;
}

// Writes the fixture maker's game data into `data` (with `--characters` the character and
// figure models too); false when the maker cannot run or fails.
inline bool write_fixtures(const std::filesystem::path& data, bool characters = true) {
  const std::string mode = characters ? "--characters" : "";
  const auto cache = cached_fixtures(characters ? "characters" : "plain", mode);
  if (!cache) return run_fixture_maker(data, mode);
  std::error_code error;
  std::filesystem::copy(*cache, data, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                        error);
  return !error;
}

// Copies the demo data's interface pictures (the HUD's, the windows' and the dialogs') into
// `data`/Interface, so a run draws with pictures as the demo does; false when the maker cannot
// run or fails.
inline bool write_interface_art(const std::filesystem::path& data) {
  const auto cache = cached_fixtures("demo", "--demo");
  if (!cache) return false;
  std::error_code error;
  std::filesystem::copy(*cache / "Interface", data / "Interface",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

// Copies the demo data's numbered game texts (the fixtures' own and the words of the demo's
// windows) into `data`, so a run's windows show their texts as the demo does; false when the maker
// cannot run or fails.
inline bool write_demo_game_texts(const std::filesystem::path& data) {
  const auto cache = cached_fixtures("demo", "--demo");
  if (!cache) return false;
  std::error_code error;
  std::filesystem::create_directories(data / "Local" / "Eng", error);
  std::filesystem::copy_file(*cache / "Local" / "Eng" / "text_eng.bmd", data / "Local" / "Eng" / "text_eng.bmd",
                             std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

// The folder ORV_E2E_SHOTS names, where runs keep their pictures for the documentation; none when unset.
inline std::optional<std::filesystem::path> kept_pictures_folder() {
  const char* keep = std::getenv("ORV_E2E_SHOTS");
  if (keep == nullptr || *keep == '\0') return std::nullopt;
  return std::filesystem::path(keep);
}

// The client's switches: offscreen at 640 x 480, the home folder and its data, the server, the
// account tester:secret and the character `name`; `more` are added after them. Two task-pool
// threads and two lavapipe rasteriser threads (each would start one per core): CTest runs several
// clients at once, and a client's threads fighting the others' only cost CPU time.
// Start the client with SpawnOptions::kill_on_drop, so a failed assertion leaves none running.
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
                                      {"ORV_CHAR", name},
                                      {"ORV_THREADS", "2"},
                                      {"LP_NUM_THREADS", "2"}};
  // Multisampling is a fifth of a run's CPU on the software rasteriser; the renderer's own tests
  // cover it. The runs that keep pictures for the documentation (ORV_E2E_SHOTS) draw with it.
  // The 3D scene at half resolution takes a quarter of the client's CPU off each run; the interface
  // keeps its full size. A test that compares scene pixels or the saved scale passes its own.
  if (!kept_pictures_folder()) {
    env.push_back({"ORV_MSAA", "0"});
    env.push_back({"ORV_SCALE", "50"});
    // Ten frames a second are plenty for what the runs check; the frames a client does not draw
    // while a script waits leave the CPU to the runs beside it (on 2 cores, 20 frames a second
    // took a tenth more of the runs' time).
    env.push_back({"ORV_FPS_CAP", "10"});
  }
  env.insert(env.end(), more);
  return env;
}

// The client's game packets as the server recorded them (`--record`), lower-case hex without
// spaces, those that start with `prefix`.
inline std::vector<std::string> recorded_game_packets(const std::filesystem::path& file, const std::string& prefix = "") {
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("game ", 0) != 0) continue;
    std::string hex;
    for (const char ch : line.substr(5))
      if (ch != ' ') hex += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (hex.rfind(prefix, 0) == 0) out.push_back(hex);
  }
  return out;
}

// Lines for the client's input file (ORV_INPUT_FILE): written aside and renamed, so the client
// never reads half a file. The client removes the file once read; the next lines wait for that,
// and so do these, so none are lost.
inline void send_input(const std::filesystem::path& input, const std::string& lines) {
  using namespace std::chrono_literals;
  for (int i = 0; i < 600 && std::filesystem::exists(input); ++i) std::this_thread::sleep_for(100ms);
  std::ofstream(input.string() + ".part") << lines;
  std::filesystem::rename(input.string() + ".part", input);
  for (int i = 0; i < 600 && std::filesystem::exists(input); ++i) std::this_thread::sleep_for(100ms);
}

// A picture the client saved, decoded; none when it cannot be read.
inline std::optional<engine::ImageData> read_picture(const std::filesystem::path& file) {
  auto bytes = engine::os::read_file(file.string(), 64u << 20);
  if (!bytes.ok()) return std::nullopt;
  auto image = engine::decode_png(*bytes);
  if (!image) return std::nullopt;
  return std::move(*image.image);
}

// The pixels in the middle three quarters (each way) of two pictures of one size for which
// `changed(before, after)` holds, each pixel given as a pointer to its four bytes.
template <class Changed>
int count_changed_pixels(const engine::ImageData& before, const engine::ImageData& after, Changed changed) {
  int count = 0;
  for (std::uint32_t y = after.height / 8; y < after.height * 7 / 8; ++y) {
    for (std::uint32_t x = after.width / 8; x < after.width * 7 / 8; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * after.width + x) * 4;
      if (changed(&before.pixels[at], &after.pixels[at])) ++count;
    }
  }
  return count;
}

// The pixels of the box x0..x1, y0..y1 (the ends left out) of a picture for which `counts` holds,
// each pixel given as a pointer to its four bytes.
template <class Counts>
int pixels_in_box(const engine::ImageData& image, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1,
                  Counts counts) {
  int n = 0;
  for (std::uint32_t y = y0; y < y1; ++y)
    for (std::uint32_t x = x0; x < x1; ++x)
      if (counts(&image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4])) ++n;
  return n;
}

// ORV_E2E_SHOTS (a folder) keeps a copy of a run's picture under `name`.
inline void keep_picture(const std::filesystem::path& file, const std::string& name) {
  const auto keep = kept_pictures_folder();
  if (!keep) return;
  std::error_code ignored;
  std::filesystem::copy_file(file, *keep / name, std::filesystem::copy_options::overwrite_existing, ignored);
}

// The line records ("L" and a TAB first) of a chat window history file, in order.
inline std::vector<std::string> chat_history_lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);)
    if (l.starts_with("L\t")) out.push_back(l);
  return out;
}

}  // namespace orv::e2e
