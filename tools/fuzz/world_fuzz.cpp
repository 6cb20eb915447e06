// The client's world as the program builds it (the engine's defaults, headless and without a GPU
// device, then every feature plugin in the start-up order), in the world screen with the hero on
// the fixtures' generated map, fed the input as server packets the way the game session publishes
// them: the raw packet, then the events parsed from it, one frame per packet and a few at the end.
//
// Input: plain packets back to back, each framed by its own head. The head byte's low two bits
// pick the head (1..3: C1..C3, 0: C4), so every mutation of it is a packet; C1/C3 carry a size
// byte, C2/C4 two, and the size is clamped to what is left and written back, as the line reader
// hands packets on. A frame passes before each packet unless its head byte has bit 0x20 set (then
// it arrives in the same frame as the one before: the session hands on what came since the last
// frame in one go); real heads do not have it. At most kMaxPackets packets and kMaxFrames frames
// an input: later packets come in the last frame.
//
// One world serves every input (building it costs about a second); each input starts with the
// hero entering the world again (the pick answer's events), which features treat as a new entry.
// ORV_FUZZ_FRESH=N builds a new world every N inputs (1: every input, for replaying a crash on
// the world it found). ORV_FUZZ_LOG=1 lets the client log to standard error.
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/process.hpp"
#include "item_info/text_sources.hpp"
#include "items/item_tables.hpp"
#include "main/feature_plugins.hpp"
#include "net/events.hpp"
#include "net/login.hpp"
#include "net/parse.hpp"
#include "net/server.hpp"
#include "net/server_address.hpp"
#include "paths/folders.hpp"
#include "screen/screen.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace orv;

constexpr std::size_t kMaxPackets = 64;
constexpr int kMaxFrames = 16;
constexpr int kFramesAfter = 2;
constexpr double kFrameSecs = 1.0 / 25.0;
constexpr const char* kHeroName = "Hero";

// The hero's entry as the test server answers a pick (C3 F3 03): spot 130,140 on map 0.
net::Packet pick_answer() {
  net::Packet a(86, 0);
  a[0] = 0xC3, a[1] = 86, a[2] = 0xF3, a[3] = 0x03, a[4] = 130, a[5] = 140;
  const auto le = [&](std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) a[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  for (int i = 0; i < 8; ++i) a[8 + i] = static_cast<std::uint8_t>(123456ull >> (8 * (7 - i)));  // experience
  le(24, 5, 2);  // points left
  for (int k = 0; k < 5; ++k) le(26 + 2 * k, 25 + k, 2);
  le(36, 100, 4), le(40, 110, 4), le(44, 50, 4), le(48, 60, 4);  // life, max life, mana, max mana
  le(60, 30, 4), le(64, 40, 4), le(68, 9999, 4);                    // gauge, its maximum, money
  le(82, 12, 2), le(84, 13, 2);                                     // attack and magic speed
  return a;
}

// The character list with the hero alone (C1 F3 00, one 44-byte record; gear block at 15).
net::Packet character_list() {
  net::Packet p{0xC1, 0, 0xF3, 0x00, 0x00, 0x00, 0x01, 0x00};
  std::vector<std::uint8_t> record(44, 0);
  std::copy_n(kHeroName, 4, record.begin() + 1);
  record[12] = 1;
  std::fill(record.begin() + 15, record.begin() + 42, 0xFF);
  record[15] = 0x00, record[16] = 0x00;
  p.insert(p.end(), record.begin(), record.end());
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

// A game session the fuzzer plays: the world reads its events; what the client sends is dropped.
struct FakeSession {
  engine::Sender<net::NetEvent> events;
  engine::Receiver<net::Packet> sent;
  engine::Receiver<net::SessionCommand> commands;
  std::shared_ptr<net::SessionShared> shared;

  static std::pair<FakeSession, net::Server> open() {
    auto state = std::make_unique<net::ServerState>();
    auto [event_tx, event_rx] = engine::channel<net::NetEvent>();
    auto [out_tx, out_rx] = engine::channel<net::Packet>();
    auto [command_tx, command_rx] = engine::channel<net::SessionCommand>();
    state->events = std::move(event_rx);
    state->out = std::move(out_tx);
    state->commands = std::move(command_tx);
    state->shared = std::make_shared<net::SessionShared>();
    state->host = "127.0.0.1";
    FakeSession session{std::move(event_tx), std::move(out_rx), std::move(command_rx), state->shared};
    return {std::move(session), net::Server(std::move(state))};
  }

  void drain() {
    while (sent.try_recv().ok()) {
    }
    while (commands.try_recv().ok()) {
    }
  }
  void publish(net::NetEvent event) { (void)events.send(std::move(event)); }
};

// A fresh folder under the system's temporary folder, removed when the process ends.
fs::path temporary_home() {
  std::string pattern = (fs::temp_directory_path() / "orv-fuzz-world-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("fuzz_world: mkdtemp");
    std::abort();
  }
  static fs::path made = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(made, ec);
  });
  return made;
}

// The switches the end-to-end runs start the client with, set once before anything reads them.
void prepare_process() {
  const fs::path home = temporary_home();
  const fs::path data = home / "data";
  engine::os::SpawnOptions quiet;
  quiet.out = engine::os::Stdio::null;
  auto maker = engine::os::spawn({ORV_FIXTURES_PATH, "--characters", data.string()}, quiet);
  bool made = false;
  if (maker.ok()) {
    auto done = maker.value->wait();
    made = done.ok() && done.value->success();
  }
  if (!made) {
    std::fprintf(stderr, "fuzz_world: the fixture maker %s failed\n", ORV_FIXTURES_PATH);
    std::abort();
  }
  // No grass blades: swaying them near the hero was a fifth of every frame, and no packet
  // reaches them.
  for (const char* blades : {"World1/TileGrass01.OZT", "World1/TileGrass02.OZT"}) fs::remove(data / blades);
  const std::pair<const char*, std::string> env[] = {
      {"ORV_OFFSCREEN", "1"},          {"HOME", home.string()},  {"XDG_DATA_HOME", (home / "user").string()},
      {"ORV_SIZE", "640x480"},         {"ORV_DATA", data.string()}, {"ORV_SERVER", "127.0.0.1:9"},
      {"ORV_USER", "tester"},          {"ORV_PASS", "secret"},   {"ORV_CHAR", kHeroName},
      {"ORV_THREADS", "1"},            {"ALSOFT_DRIVERS", "null"},  {"ORV_FPS_CAP", "0"}};  // frames back to back
  for (const auto& [name, value] : env) ::setenv(name, value.c_str(), 1);

  // What main does before it builds the application.
  paths::create_user_dir();
  net::choose_world_offset();
  items::install_item_tables();
  item_info::install_text_sources();
}

struct ClientWorld {
  engine::App app;
  FakeSession session;

  ClientWorld() {
    engine::DefaultPlugins defaults;
    defaults.log.settings.to_stderr = std::getenv("ORV_FUZZ_LOG") != nullptr;
    defaults.window.headless = true;
    defaults.window.primary_window.resolution.physical_width = 640;
    defaults.window.primary_window.resolution.physical_height = 480;
    defaults.render.gpu = false;  // the renderer's ECS side runs; no device, nothing drawn
    defaults.audio.silent = true;
    defaults.tasks.threads = 1;
    app.add_plugins(std::move(defaults));
    startup::add_feature_plugins(app);
    app.insert_resource(engine::TimeUpdateStrategy{kFrameSecs});
    auto [fake, server] = FakeSession::open();
    session = std::move(fake);
    app.insert_resource(std::move(server));  // before the first frame: the login does not dial
    step(2);
    session.publish(net::Status{"connecting"});
    session.publish(net::Connected{});
    const net::Packet list = character_list();
    session.publish(net::Raw{list});
    if (auto parsed = net::parse_character_list(list)) {
      session.publish(net::character_list_event(parsed->characters, parsed->list_flags));
    }
    step(2);
    enter();
    for (int n = 0; n < 200 && screen::current_screen(app.world()) != screen::Screen::World; ++n) step(1);
    if (screen::current_screen(app.world()) != screen::Screen::World) {
      std::fprintf(stderr, "fuzz_world: the client did not reach the world screen\n");
      std::abort();
    }
    step(10);
  }

  ~ClientWorld() {
    session.shared->online = false;  // nothing to wait for: no server answers a logout
    session.shared->left = true;
  }

  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      app.update();
      session.drain();
    }
  }

  // The pick answer's events, as the session publishes them on entering the world.
  void enter() {
    net::KnownCharacter hero;
    hero.entry.name = kHeroName;
    hero.entry.level = 1;
    session.shared->online = true;
    auto events = net::enter_world_events(pick_answer(), hero);
    for (net::NetEvent& e : *events) session.publish(std::move(e));
  }

  // One packet as the session's world phase handles it.
  void receive(net::Packet packet) {
    const net::WorldPacketAction action = net::classify_world_packet(packet);
    // Both end the world phase in the session; the fuzzer stays in the world.
    if (action.kind != net::WorldPacketAction::Kind::publish) return;
    auto events = net::parse_server_packet(packet);
    session.publish(net::Raw{std::move(packet)});
    if (events) {
      for (net::NetEvent& e : *events) session.publish(std::move(e));
    }
  }
};

struct Arrival {
  net::Packet packet;
  bool same_frame = false;  // comes with the packet before it
};

std::vector<Arrival> split_packets(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kHeads[4] = {0xC4, 0xC1, 0xC2, 0xC3};
  std::vector<Arrival> packets;
  std::size_t at = 0;
  while (at < size && packets.size() < kMaxPackets) {
    const std::uint8_t head = kHeads[data[at] & 3];
    const bool same_frame = (data[at] & 0x20) != 0;
    const std::size_t h = (head == 0xC1 || head == 0xC3) ? 2 : 3;
    if (at + h > size) break;
    std::size_t length = h == 2 ? data[at + 1] : (std::size_t{data[at + 1]} << 8 | data[at + 2]);
    length = std::clamp<std::size_t>(length, h, size - at);
    net::Packet p(data + at, data + at + length);
    p[0] = head;
    if (h == 2) {
      p[1] = static_cast<std::uint8_t>(length);
    } else {
      p[1] = static_cast<std::uint8_t>(length >> 8), p[2] = static_cast<std::uint8_t>(length);
    }
    packets.push_back({std::move(p), same_frame});
    at += length;
  }
  return packets;
}

std::unique_ptr<ClientWorld> g_world;
std::uint64_t g_inputs = 0;
std::uint64_t g_fresh_every = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The world lives on from input to input, so every input leaves more allocated than it found:
  // libFuzzer's check for a leak per input would run each new input a second time for nothing.
  // Leaks still show when the process ends (the world is dropped first). Each input also touches
  // tens of thousands of features, whose frequency bookkeeping for the entropic schedule took
  // three fifths of the time. Flags given later on the command line win.
  static std::vector<char*> args(*argv, *argv + *argc);
  static char no_leak_runs[] = "-detect_leaks=0";
  static char no_entropic[] = "-entropic=0";
  args.insert(args.begin() + 1, {no_leak_runs, no_entropic});
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  prepare_process();
  if (const char* fresh = std::getenv("ORV_FUZZ_FRESH")) g_fresh_every = std::strtoull(fresh, nullptr, 10);
  const auto began = std::chrono::steady_clock::now();
  g_world = std::make_unique<ClientWorld>();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "fuzz_world: the world is built and the hero in it (%.2f s)\n", secs);
  std::atexit([] { g_world.reset(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (g_fresh_every != 0 && g_inputs > 0 && g_inputs % g_fresh_every == 0) {
    g_world.reset();
    g_world = std::make_unique<ClientWorld>();
  }
  ++g_inputs;
  ClientWorld& world = *g_world;
  // The entry's events come in the first frame, with the first packet's: the session reads the
  // pick answer and what follows it in one go.
  world.enter();
  int frames = 0;
  bool first = true;
  for (Arrival& arrival : split_packets(data, size)) {
    if (!first && !arrival.same_frame && frames < kMaxFrames) {
      world.step(1);
      ++frames;
    }
    first = false;
    world.receive(std::move(arrival.packet));
  }
  world.step(kFramesAfter);
  return 0;
}
