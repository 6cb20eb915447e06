#pragma once
// One scaffold for the end-to-end tests: a fresh home folder, the test server running a script,
// the real client in the world against it, and the checks the tests share.
#include "engine/image/codec.hpp"
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "net/test_server.hpp"
#include "smoke/child_output.hpp"
#include "world_client.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orv::e2e {

// How a test's client and server differ from the usual run.
struct WorldOptions {
  std::string script;                        // in tools/test-server/scripts; empty: the plain world
  std::vector<engine::os::EnvVar> env = {};  // after the usual switches
  bool input = true;                         // ORV_INPUT_FILE
  bool shots = true;                         // ORV_SHOTS
  std::string size = "640x480";
  std::string character = "Hero:0:10";  // the server's NAME:CLASS:LEVEL (class 1: the second base class)
  std::string pick = "Hero";            // the character the client picks (ORV_CHAR)
  std::vector<std::string> server_args = {};  // after the usual ones
  // A chat-room server on a free port, which the client reaches through the world offset: the chat
  // rooms are on 55980 plus the offset, and the offset moves the connect port along with them.
  bool chat_rooms = false;
  bool front = false;                   // the server's web front stand-in, ORV_FRONT pointing at it
  bool auto_login = true;               // ORV_USER, ORV_PASS and ORV_CHAR; without them log_in_by_hand
  std::string server_host;              // the name the client dials the server by; empty: 127.0.0.1
  // The demo's interface pictures in the data folder (write_interface_art); without them every
  // missing picture is drawn as the client's one rule says (nothing, a button's box, white HUD parts).
  bool interface_art = false;
};

// A test's run: its folders (under home), the server, the client and what it printed. Members
// end in reverse: the client (killed on drop) before the server.
struct ScriptedWorld {
  std::filesystem::path home, data, gate, shots, record, input;
  std::unique_ptr<net::testing::TestServer> server;
  std::optional<engine::os::Child> child;
  ClientOutput client;
};

// The home folder "orv-e2e-<name>-<pid>" in the temp dir, emptied, with data, gate and shots,
// and the fixture maker's game data in data (`character_models`: with the figures).
inline ::testing::AssertionResult make_world_home(ScriptedWorld& world, const std::string& name,
                                                  bool character_models = true) {
  namespace fs = std::filesystem;
  world.home = fs::temp_directory_path() / ("orv-e2e-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(world.home);
  world.data = world.home / "data";
  world.gate = world.home / "gate";
  world.shots = world.home / "shots";
  world.record = world.home / "packets.txt";
  world.input = world.home / "input";
  for (const fs::path& dir : {world.data, world.gate, world.shots}) fs::create_directories(dir);
  if (!write_fixtures(world.data, character_models)) return ::testing::AssertionFailure() << "the fixtures were not written";
  return ::testing::AssertionSuccess();
}

// The server (recording into world.record, gates in world.gate) and the client against it.
inline ::testing::AssertionResult start_world_run(ScriptedWorld& world, const WorldOptions& options) {
  if (options.interface_art && !write_interface_art(world.data)) return ::testing::AssertionFailure() << "no interface art";
  std::vector<std::string> args{"--account", "tester:secret", "--character", options.character, "--spawn",
                                "128,120,0", "--timeout", "900", "--record", world.record.string(),
                                "--gate", world.gate.string()};
  if (options.front) {
    args.push_back("--front-port");
    args.push_back("0");
  }
  if (!options.script.empty()) {
    args.push_back("--script");
    args.push_back(net::testing::source_dir() + "/tools/test-server/scripts/" + options.script);
  }
  if (options.chat_rooms) args.insert(args.end(), {"--chat-port", "0"});
  args.insert(args.end(), options.server_args.begin(), options.server_args.end());
  world.server = net::testing::TestServer::start(args);
  if (!world.server) return ::testing::AssertionFailure() << "the test server did not start";
  world.server->record = world.record.string();  // the last --record is the one it writes
  std::string address = world.server->address();
  if (!options.server_host.empty()) address = options.server_host + address.substr(address.rfind(':'));
  std::vector<engine::os::EnvVar> offset;
  if (options.chat_rooms) {
    const auto world_offset = static_cast<std::uint16_t>(world.server->chat_port - 55980);
    address = "127.0.0.1:" + std::to_string(static_cast<std::uint16_t>(world.server->connect_port - world_offset));
    offset.push_back({"ORV_WORLD", std::to_string(world_offset)});
  }

  engine::os::SpawnOptions spawn;
  spawn.kill_on_drop = true;
  spawn.in = engine::os::Stdio::null;
  spawn.err = engine::os::Stdio::pipe;
  spawn.extra_env = world_client_env(world.home, world.data, address, {}, options.pick);
  spawn.extra_env.insert(spawn.extra_env.end(), offset.begin(), offset.end());
  for (auto& [name, value] : spawn.extra_env)
    if (name == "ORV_SIZE") value = options.size;
  if (!options.auto_login)
    std::erase_if(spawn.extra_env, [](const engine::os::EnvVar& v) {
      return v.first == "ORV_USER" || v.first == "ORV_PASS" || v.first == "ORV_CHAR";
    });
  if (options.input) spawn.extra_env.push_back({"ORV_INPUT_FILE", world.input.string()});
  if (options.shots) spawn.extra_env.push_back({"ORV_SHOTS", world.shots.string()});
  if (options.front) {
    if (world.server->front_port == 0) return ::testing::AssertionFailure() << "the test server's front did not start";
    spawn.extra_env.push_back({"ORV_FRONT", "127.0.0.1:" + std::to_string(world.server->front_port)});
  }
  spawn.extra_env.insert(spawn.extra_env.end(), options.env.begin(), options.env.end());
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, spawn);
  if (!child.ok()) return ::testing::AssertionFailure() << child.error;
  world.child = std::move(*child.value);
  world.client.fd = world.child->stderr_fd();
  return ::testing::AssertionSuccess();
}

// make_world_home and start_world_run in one.
inline ::testing::AssertionResult start_world(ScriptedWorld& world, const std::string& name,
                                              const WorldOptions& options = {}) {
  if (auto made = make_world_home(world, name); !made) return made;
  return start_world_run(world, options);
}

// Whether the client printed `needle` in time; on failure the message holds its log.
inline ::testing::AssertionResult printed(ScriptedWorld& world, const std::string& needle,
                                          std::chrono::seconds limit = std::chrono::seconds(240)) {
  if (world.client.wait_line(needle, limit)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << needle << "\" from the client:\n" << world.client.log;
}

// Whether the client printed `needle` at least `times` times in time.
inline ::testing::AssertionResult printed_times(ScriptedWorld& world, const std::string& needle, std::size_t times,
                                                std::chrono::seconds limit = std::chrono::seconds(240)) {
  const auto count = [&] {
    std::size_t n = 0;
    for (std::size_t at = world.client.log.find(needle); at != std::string::npos; at = world.client.log.find(needle, at + 1)) ++n;
    return n;
  };
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (count() < times) {
    if (std::chrono::steady_clock::now() >= deadline || !world.client.drain(200))
      return ::testing::AssertionFailure() << "\"" << needle << "\" printed " << count() << " times, not " << times << ":\n"
                                           << world.client.log;
  }
  return ::testing::AssertionSuccess();
}

// The client in the world with the loading screen gone (keys reach the world only then).
inline ::testing::AssertionResult enter_world(ScriptedWorld& world) {
  return printed(world, "world: loading screen lifted");
}

// Asks for the picture `name` through the input file and waits until the client saved it.
inline ::testing::AssertionResult take_shot(ScriptedWorld& world, const std::string& name) {
  send_input(world.input, "shot " + name + "\n");
  return printed(world, "login: screenshot " + name + ".png saved");
}

// Pictures of the client's frames (named `name`-1, `name`-2, ... so that each waits for its own
// line) until `good` holds for one or `limit` has passed; the last one taken, none when a picture
// could not be taken or read. Frames come slowly on a loaded machine: a step that depends on what
// the last input did waits here for the screen to show it, not for a fixed time.
template <class Good>
std::optional<engine::ImageData> picture_until(ScriptedWorld& world, const std::string& name, Good good,
                                               std::chrono::seconds limit = std::chrono::seconds(120)) {
  static int taken = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::optional<engine::ImageData> last;
  do {
    const std::string shot = name + "-" + std::to_string(++taken);
    if (!take_shot(world, shot)) return std::nullopt;
    last = read_picture(world.shots / (shot + ".png"));
  } while (last && !good(*last) && std::chrono::steady_clock::now() < deadline);
  return last;
}

// The client with no server (the address refuses) and the `more` switches, in world's folders,
// read until it ends by itself (the developer switches' pictures end their runs); its exit status.
inline engine::Outcome<engine::os::ExitStatus> run_client_alone(ScriptedWorld& world,
                                                              std::initializer_list<engine::os::EnvVar> more) {
  using namespace std::chrono_literals;
  engine::os::SpawnOptions spawn;
  spawn.kill_on_drop = true;
  spawn.in = engine::os::Stdio::null;
  spawn.err = engine::os::Stdio::pipe;
  spawn.extra_env = world_client_env(world.home, world.data, "127.0.0.1:9", more);
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, spawn);
  if (!child.ok()) return engine::fail(child.error);
  world.child = std::move(*child.value);
  world.client.fd = world.child->stderr_fd();
  world.client.log += orv::test::read_until(world.client.fd, "\n(end of stream)", 240s);
  return world.child->wait();
}

// Stops the client with SIGTERM, reads the rest of its output and waits for its end.
inline engine::Outcome<engine::os::ExitStatus> stop_world(ScriptedWorld& world) {
  using namespace std::chrono_literals;
  ::kill(world.child->pid(), SIGTERM);
  world.client.log += orv::test::read_until(world.client.fd, "\n(end of stream)", 120s);
  return world.child->wait();
}

// stop_world, and whether the client then ended cleanly.
inline ::testing::AssertionResult stops_cleanly(ScriptedWorld& world) {
  auto status = stop_world(world);
  if (!status.ok()) return ::testing::AssertionFailure() << status.error;
  if (!status.value->success())
    return ::testing::AssertionFailure() << status.value->text() << "\n" << world.client.log;
  return ::testing::AssertionSuccess();
}

// A left click at a window point: pressed, held a moment, released, and a moment for the frame.
inline void click_at(ScriptedWorld& world, int x, int y) {
  using namespace std::chrono_literals;
  send_input(world.input, "cursor " + std::to_string(x) + " " + std::to_string(y) + "\npress left\n");
  std::this_thread::sleep_for(300ms);
  send_input(world.input, "release left\n");
  std::this_thread::sleep_for(400ms);
}

// Lets a script go on past its `await` on the gate file `name`.
inline void open_gate(const std::filesystem::path& gate, const std::string& name) {
  std::ofstream(gate / name) << "go\n";
}

// Waits until the server recorded the packet (it writes the record as packets come).
inline bool wait_recorded(const std::filesystem::path& record, const std::string& hex) {
  using namespace std::chrono_literals;
  for (int i = 0; i < 600; ++i) {
    const auto packets = recorded_game_packets(record);
    if (std::find(packets.begin(), packets.end(), hex) != packets.end()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// The hex of a chat-style packet the client sends: C1, size, code, the 10-byte name, the text, 00.
inline std::string chat_packet_hex(unsigned code, const std::string& name, const std::string& text) {
  std::string bytes;
  bytes += static_cast<char>(0xC1);
  bytes += static_cast<char>(14 + text.size());
  bytes += static_cast<char>(code);
  bytes += name + std::string(10 - name.size(), '\0');
  bytes += text;
  bytes += '\0';
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += std::string{digits[c >> 4], digits[c & 15]};
  return hex;
}

// Pixels of the picture rectangle (x0, y0)-(x1, y1) whose colour differs at all.
inline int changed_pixels(const engine::ImageData& a, const engine::ImageData& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
      if (a.pixels[at] != b.pixels[at] || a.pixels[at + 1] != b.pixels[at + 1] || a.pixels[at + 2] != b.pixels[at + 2]) ++n;
    }
  return n;
}

// Pixels of the picture rectangle (x0, y0)-(x1, y1) for which `pick` (given the pixel's four bytes)
// holds.
template <class Pick>
int pixels_where(const engine::ImageData& image, int x0, int y0, int x1, int y1, Pick pick) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min<int>(y1, static_cast<int>(image.height)); ++y)
    for (int x = std::max(x0, 0); x < std::min<int>(x1, static_cast<int>(image.width)); ++x)
      n += pick(&image.pixels[(static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4]) ? 1 : 0;
  return n;
}

// Pixels of a canvas rectangle (the 640x480 canvas fitted to the picture, centred across) that
// differ by more than 90 in the sum of their channels.
inline int changed_on_canvas(const engine::ImageData& before, const engine::ImageData& after, float cx0, float cy0,
                             float cx1, float cy1) {
  const float scale = std::min(after.width / 640.0f, after.height / 480.0f);
  const float left = (after.width - 640.0f * scale) / 2.0f;
  const auto x0 = static_cast<std::uint32_t>(left + cx0 * scale), x1 = static_cast<std::uint32_t>(left + cx1 * scale);
  const auto y0 = static_cast<std::uint32_t>(cy0 * scale), y1 = static_cast<std::uint32_t>(cy1 * scale);
  int count = 0;
  for (std::uint32_t y = y0; y < std::min(y1, after.height); ++y) {
    for (std::uint32_t x = x0; x < std::min(x1, after.width); ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * after.width + x) * 4;
      const std::uint8_t* was = &before.pixels[at];
      const std::uint8_t* is = &after.pixels[at];
      if (std::abs(int(is[0]) - int(was[0])) + std::abs(int(is[1]) - int(was[1])) + std::abs(int(is[2]) - int(was[2])) > 90)
        ++count;
    }
  }
  return count;
}

}  // namespace orv::e2e
