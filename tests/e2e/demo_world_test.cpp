// The demo on the real program: the demo server started exactly as scripts/run starts it
// (tools/test-server/demo-server, the account on its standard input; a fixed seed, so the world
// makes the same choices each run) and the demo data (orv-fixtures --demo), played through
// scripted input. The hero walks to a monster, fights the one that comes until it falls, takes
// the potion it leaves, drinks a potion (the life orb rises), buys a sword from the merchant and
// sells it back, and reads the bot's whisper, then whispers back and reads the answer with the
// ale that comes with it on the buff row. Each step is checked on the packets the server
// recorded and on what the client shows: the actors dump, its inventory lines, the HUD's orb and
// its buff row. A sanitized client drawing in software on a loaded
// machine is slow: every wait is for an event (a log line, a packet, the dump) with a generous
// limit, and walks and clicks are made again as a player would make them.
#include "engine/os/process.hpp"
#include "fixtures/demo_data.hpp"
#include "net/net_test_support.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace demo_world_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using Tile = std::array<int, 2>;

constexpr int kWidth = 640, kHeight = 480;
constexpr Tile kEntry{128, 120};
constexpr std::array<Tile, 8> kSteps{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
constexpr int kFirstMonster = 257, kLastMonster = 262;  // the six dens' monsters (demo/rules.py)
constexpr const char* kSeed = "7";                      // the demo server's --seed
constexpr auto npos = std::string::npos;

int chebyshev(Tile a, Tile b) { return std::max(std::abs(a[0] - b[0]), std::abs(a[1] - b[1])); }

// Where the orbit camera shows a ground point (dx, dy) tiles from the hero, `lift` units above
// the ground, in window pixels: the camera's own field of view, with its distance and pitch as
// measured from the client's ground clicks. An aim only; every click is checked in the log.
std::array<int, 2> screen_of(double dx, double dy, double lift) {
  const double f = (kHeight / 2.0) / std::tan(0.53232545 / 2.0);
  const double pitch = 54.25 * 3.14159265358979 / 180.0, back = 970.0, high = back * std::tan(pitch);
  const double forward = 100.0 * (dy - dx) / std::sqrt(2.0), across = 100.0 * (dx + dy) / std::sqrt(2.0);
  const double g = back + forward, h = lift - high;
  const double z = g * std::cos(pitch) - h * std::sin(pitch), up = g * std::sin(pitch) + h * std::cos(pitch);
  return {static_cast<int>(kWidth / 2.0 + f * across / z), static_cast<int>(kHeight / 2.0 - f * up / z)};
}

struct Actor {
  std::string kind, name;
  int cls = 0;
  Tile tile{}, goal{}, at{};
  bool dying = false, standing = false;
};

// A living monster of the dens (the NPCs are monsters too, numbered above them).
bool den_monster(int index, const Actor& a) {
  return a.kind == "monster" && index >= kFirstMonster && index <= kLastMonster && !a.dying;
}

// The client's actors dump (ORV_ACTORS_DUMP), by index.
std::map<int, Actor> read_actors(const fs::path& file) {
  std::map<int, Actor> out;
  std::ifstream in(file);
  static const std::regex line(
      R"((\d+) (\w+) class (\d+) name (.+?) tile (\d+),(\d+) path \d+ goal (\d+),(\d+) dying (\d) at (\d+),(\d+) (\w+))");
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    Actor a;
    a.kind = m[2], a.cls = std::stoi(m[3]), a.name = m[4];
    a.tile = {std::stoi(m[5]), std::stoi(m[6])};
    a.goal = {std::stoi(m[7]), std::stoi(m[8])};
    a.dying = m[9] == "1";
    a.at = {std::stoi(m[10]), std::stoi(m[11])};
    a.standing = m[12] == "standing";
    out[std::stoi(m[1])] = a;
  }
  return out;
}

// The hex of the attack packet on a monster (C1 07 11, its index high byte first).
std::string attack_hex(int index) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "c10711%04x", index);
  return hex;
}

struct DemoRun {
  fs::path home, data, shots, record, input_file, dump;
  std::optional<engine::os::Child> server, client;
  orv::e2e::ClientOutput log;
  std::uint16_t port = 0;
  std::uint16_t world_offset = 0;  // the chat-room server's port less 55980
  // Wren's chat room stays away unless a test asks for it: it takes the keyboard for its line.
  std::vector<std::string> server_args{"--demo-room-after", "100000"};
  std::uint16_t front_port = 0;  // the web front's stand-in
  std::string character = "Aldric";  // ORV_CHAR: picked, or made when the list lacks it

  ~DemoRun() {
    if (::testing::Test::HasFailure()) std::fprintf(stderr, "the client's log:\n%s\n", log.log.c_str());
    if (client) (void)client->kill();
    if (server) server->close_stdin();  // the demo server stops once its standard input closes
  }

  // The hero's tile: the entry, moved by every step the client sent (C1 07 D4: the tile left and
  // the step's direction in the high four bits).
  Tile hero() const {
    Tile t = kEntry;
    for (const std::string& p : orv::e2e::recorded_game_packets(record, "c107d4")) {
      const int x = std::stoi(p.substr(6, 2), nullptr, 16), y = std::stoi(p.substr(8, 2), nullptr, 16);
      const int d = std::stoi(p.substr(10, 1), nullptr, 16);
      t = {x + kSteps[d & 7][0], y + kSteps[d & 7][1]};
    }
    return t;
  }

  std::size_t sent(const std::string& prefix) const { return orv::e2e::recorded_game_packets(record, prefix).size(); }

  void input(const std::string& lines) { orv::e2e::send_input(input_file, lines); }

  // Where the log ends now: a later wait looks only at what comes after it.
  std::size_t mark() const { return log.log.size(); }

  // Ends the demo server (its standard input closes) and waits for it.
  void stop_server() {
    server->close_stdin();
    (void)server->wait();
    server.reset();
  }

  // Ends the client as a window close would and waits for it, so nothing writes into the home
  // folder any more.
  bool stop_client() {
    ::kill(client->pid(), SIGTERM);
    log.log += orv::test::read_until(log.fd, "\n(end of stream)", 120s);
    const auto status = client->wait();
    client.reset();
    return status.ok() && status.value->success();
  }

  bool printed(const std::string& needle, std::chrono::seconds limit = 120s) { return log.wait_line(needle, limit); }

  // Reads the client's output until `done()` holds or `limit` has passed, in wall time (a busy
  // log must not cut a wait short); whether it held.
  template <class Done>
  bool wait_until(Done done, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() >= deadline) return false;
      log.drain(100);
    }
    return true;
  }

  // Where the client printed `needle` at or after log position `from`, waiting up to `limit`;
  // npos when it did not.
  std::size_t printed_after(const std::string& needle, std::size_t from, std::chrono::seconds limit = 120s) {
    std::size_t at = npos;
    wait_until([&] { return (at = log.log.find(needle, from)) != npos; }, limit);
    return at;
  }

  // Waits until the hero stops: no new step for a second and a half (a minute at most).
  void settle() {
    std::size_t steps = sent("c107d4");
    auto still = Clock::now();
    wait_until(
        [&] {
          if (const std::size_t now = sent("c107d4"); now != steps) steps = now, still = Clock::now();
          return Clock::now() - still >= 1500ms;
        },
        60s);
  }

  // The first line of the log from `from` on that says what became of a click, waited for a
  // while: taken at once ("click at screen"), queued behind the action that plays ("click
  // queued"), or not taken (dropped, or gone to a window); nothing when no such line came.
  std::string click_after(std::size_t from) {
    static const char* const kOutcomes[] = {"player: click at screen", "player: click queued ", "player: click dropped",
                                            "player: click blocked by UI"};
    std::size_t at = npos;
    wait_until(
        [&] {
          for (const char* outcome : kOutcomes) at = std::min(at, log.log.find(outcome, from));
          return at != npos;
        },
        30s);
    return at == npos ? std::string() : log.log.substr(at, log.log.find('\n', at) - at);
  }

  // Points at the actor and presses: the index of the actor the client's click took (the button
  // stays down then), none when the click took no actor (the button is let go). The hover follows
  // the pointer in the next frames, which come slowly: `patience` (a player's tries so far)
  // lengthens the pause before the press.
  std::optional<int> press_on(int index, int patience = 0) {
    const auto actors = read_actors(dump);
    const auto it = actors.find(index);
    if (it == actors.end() || it->second.dying) return std::nullopt;
    const Tile h = hero();
    const auto at = screen_of(it->second.at[0] - h[0], it->second.at[1] - h[1], 60.0);
    input("cursor " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n");
    std::this_thread::sleep_for(400ms * (1 + patience));
    const std::size_t from = mark();
    input("press left\n");
    // A click taken at once names the actor; one queued names its intent, Attack(N) or Talk(N).
    static const std::regex took(R"( actor (\d+) |click queued (?:Attack|Talk)\((\d+)\))");
    std::smatch m;
    const std::string click = click_after(from);
    if (std::regex_search(click, m, took)) return std::stoi(m[1].matched ? m[1].str() : m[2].str());
    input("release left\n");
    close_windows();
    settle();
    return std::nullopt;
  }

  // A click on the NPC, made again while it takes someone else, until the client prints
  // `answered` after it: whether it did.
  bool talk_to(int index, const std::string& answered) {
    for (int tries = 0; tries < 8; ++tries) {
      const std::size_t from = mark();
      const std::optional<int> took = press_on(index, tries);
      if (!took) continue;
      input("release left\n");
      if (*took != index) settle();
      else if (printed_after(answered, from, 60s) != npos) return true;
    }
    return false;
  }

  // Closes what a stray click may have opened (Wren's store, under the title over his head):
  // Escape until the client says it opens the system menu, which nothing else was open for,
  // then once more for the menu.
  void close_windows() {
    for (int tries = 0; tries < 6; ++tries) {
      const std::size_t from = mark();
      input("key Escape\n");
      if (printed_after("windows: Esc opens the system menu", from, 10s) != npos) {
        input("key Escape\n");
        return;
      }
    }
  }

  // One ground click toward the tile, of at most three tiles, stopping `reach` tiles short of it
  // (a click on the tile itself would take whoever stands there), and the walk waited out; false
  // when the hero stands within `reach` already.
  bool step_toward(Tile goal, int reach) {
    const Tile h = hero();
    const int dx = goal[0] - h[0], dy = goal[1] - h[1];
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n <= reach) return false;
    const int go = std::min(3, n - reach);
    const auto at = screen_of(dx * go / n, dy * go / n, 0.0);
    input("cursor " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\npress left\nrelease left\n");
    settle();
    return true;
  }

  // Walks toward the tile until the hero stands within `reach` of it.
  void walk_near(Tile goal, int reach) {
    for (int tries = 0; tries < 12 && step_toward(goal, reach);) ++tries;
  }

  // Walks up to a monster of the dens (`wanted` where the dump shows it now, else the nearest)
  // until one stands beside the hero, and gives that one: the monster that came, which need not
  // be `wanted`. While a monster walks up (its goal beside the hero) the hero waits for it; when
  // none comes within a few seconds of the hero standing near, the hero walks up to it.
  std::optional<int> meet_monster(int wanted, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    auto since = Clock::now();  // the hero's last walk
    while (Clock::now() < deadline) {
      log.drain(100);
      const auto actors = read_actors(dump);
      const Tile h = hero();
      bool coming = false;
      std::optional<int> nearest;
      for (const auto& [index, a] : actors) {
        if (!den_monster(index, a)) continue;
        if (a.standing && chebyshev(a.tile, h) <= 1) return index;
        coming |= chebyshev(a.goal, h) <= 1;
        if (!nearest || chebyshev(a.tile, h) < chebyshev(actors.at(*nearest).tile, h)) nearest = index;
      }
      const auto it = actors.find(wanted);
      const std::optional<int> target = it != actors.end() && den_monster(wanted, it->second) ? wanted : nearest;
      const auto waited = Clock::now() - since;
      if (!target || (coming && waited < 20s)) continue;
      // Two tiles short first (a monster notices a hero three tiles off), then up to it.
      if (step_toward(actors.at(*target).tile, waited < 5s ? 2 : 1)) since = Clock::now();
    }
    return std::nullopt;
  }
};

// The demo server as scripts/run starts it, the account on its standard input, with the test's
// record and seed.
::testing::AssertionResult start_demo_server(DemoRun& run) {
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::pipe;
  options.out = engine::os::Stdio::pipe;
  options.kill_on_drop = true;
  auto child = engine::os::spawn(
      [&] {
        std::vector<std::string> args{orv::net::testing::source_dir() + "/tools/test-server/demo-server", "--record",
                                      run.record.string(), "--seed", kSeed};
        args.insert(args.end(), run.server_args.begin(), run.server_args.end());
        return args;
      }(),
      options);
  if (!child.ok()) return ::testing::AssertionFailure() << child.error;
  run.server = std::move(*child.value);
  const std::string account = "tester:secret\n";
  if (::write(run.server->stdin_fd(), account.data(), account.size()) != static_cast<ssize_t>(account.size()))
    return ::testing::AssertionFailure() << "the account did not reach the demo server";
  std::string line;
  pollfd p{run.server->stdout_fd(), POLLIN, 0};
  while (line.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
    char buffer[256];
    const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  const auto at = line.find("connect=");
  if (at == std::string::npos) return ::testing::AssertionFailure() << "the demo server did not start: " << line;
  run.port = static_cast<std::uint16_t>(std::atoi(line.c_str() + at + 8));
  // The client looks for chat rooms at 55980 plus its world offset; when another run holds 55980
  // the demo took a free port, and the offset moves both ports to where the server is.
  if (const auto chat = line.find("chat="); chat != std::string::npos) {
    run.world_offset = static_cast<std::uint16_t>(std::atoi(line.c_str() + chat + 5) - 55980);
    run.port = static_cast<std::uint16_t>(run.port - run.world_offset);
  }
  if (const auto front = line.find("front="); front != std::string::npos)
    run.front_port = static_cast<std::uint16_t>(std::atoi(line.c_str() + front + 6));
  return ::testing::AssertionSuccess();
}

// The demo as scripts/run starts it; `again` keeps the home of the run before (its data and the
// client's per-user folder), as a second scripts/run would.
::testing::AssertionResult start_demo(DemoRun& run, const std::vector<engine::os::EnvVar>& more = {}, bool again = false) {
  run.home = fs::temp_directory_path() / ("orv-e2e-demo-" + std::to_string(::getpid()));
  run.data = run.home / "data", run.shots = run.home / "shots", run.record = run.home / "packets.txt";
  run.input_file = run.home / "input", run.dump = run.home / "actors.txt";
  if (!again) {
    fs::remove_all(run.home);
    fs::create_directories(run.shots);
    engine::os::SpawnOptions quiet;
    quiet.out = engine::os::Stdio::null;
    auto maker = engine::os::spawn({ORV_FIXTURES_PATH, "--demo", run.data.string()}, quiet);
    if (!maker.ok() || !maker.value->wait().value->success()) return ::testing::AssertionFailure() << "no demo data";
    // As scripts/run does: the demo server's walk maps in the client's per-user folder.
    if (!orv::fixtures::link_demo_walk_maps(run.data, run.home / "user" / "orv-client" / "maps"))
      return ::testing::AssertionFailure() << "no link to the demo's walk maps";
  }
  if (auto started = start_demo_server(run); !started) return started;

  engine::os::SpawnOptions spawn;
  spawn.kill_on_drop = true;
  spawn.in = engine::os::Stdio::null;
  spawn.err = engine::os::Stdio::pipe;
  spawn.extra_env = orv::e2e::world_client_env(run.home, run.data, "127.0.0.1:" + std::to_string(run.port),
                                               {{"ORV_INPUT_FILE", run.input_file.string()},
                                                {"ORV_SHOTS", run.shots.string()},
                                                {"ORV_ACTORS_DUMP", run.dump.string()}},
                                               run.character);
  spawn.extra_env.push_back({"ORV_WORLD", std::to_string(run.world_offset)});
  if (run.front_port != 0) spawn.extra_env.push_back({"ORV_FRONT", "127.0.0.1:" + std::to_string(run.front_port)});
  spawn.extra_env.insert(spawn.extra_env.end(), more.begin(), more.end());
  auto child = engine::os::spawn({ORV_CLIENT_PATH}, spawn);
  if (!child.ok()) return ::testing::AssertionFailure() << child.error;
  run.client = std::move(*child.value);
  run.log = {};
  run.log.fd = run.client->stderr_fd();
  return ::testing::AssertionSuccess();
}

// The share of the life orb's left part (canvas 159..169 across, 432..471 down, clear of the
// digits) in the orb's red: the life the HUD shows, as a fraction.
double life_shown(const engine::ImageData& p) {
  const float k = static_cast<float>(p.width) / 640.0f;
  int red = 0, all = 0;
  for (auto y = static_cast<std::uint32_t>(432 * k) + 1; y + 1 < static_cast<std::uint32_t>(471 * k); ++y)
    for (auto x = static_cast<std::uint32_t>(159 * k) + 1; x + 1 < static_cast<std::uint32_t>(169 * k); ++x) {
      const std::uint8_t* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
      ++all;
      red += px[0] > 60 && px[0] > 2 * px[1] && px[0] > 2 * px[2];
    }
  return all ? double(red) / all : 0.0;
}

// The blue pixels where the buff row's first icon stands (canvas 213..234 across, 4..35 down).
int blue_on_buff_row(const engine::ImageData& p) {
  const float k = static_cast<float>(p.width) / 640.0f;
  int blue = 0;
  for (auto y = static_cast<std::uint32_t>(4 * k); y < static_cast<std::uint32_t>(35 * k); ++y)
    for (auto x = static_cast<std::uint32_t>(213 * k); x < static_cast<std::uint32_t>(234 * k); ++x) {
      const std::uint8_t* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
      blue += int(px[2]) - int(px[0]) > 60;
    }
  return blue;
}

// The client's picture, taken now (a shot of a name taken before waits for its own save).
std::optional<engine::ImageData> shot(DemoRun& run, const std::string& name) {
  const std::size_t from = run.mark();
  run.input("shot " + name + "\n");
  if (run.printed_after("login: screenshot " + name + ".png saved", from) == npos) return std::nullopt;
  orv::e2e::keep_picture(run.shots / (name + ".png"), name + ".png");
  return orv::e2e::read_picture(run.shots / (name + ".png"));
}

// Pictures until `good` holds for one (the HUD shows the server's numbers in the frames after
// they came, and frames come slowly), for up to `limit`; the last one taken.
template <class Good>
std::optional<engine::ImageData> shot_until(DemoRun& run, const std::string& name, Good good,
                                            std::chrono::seconds limit = 60s) {
  const auto deadline = Clock::now() + limit;
  std::optional<engine::ImageData> last;
  do last = shot(run, name);
  while (last && !good(*last) && Clock::now() < deadline);
  return last;
}

TEST(DemoWorld, TheHeroFightsTakesDrinksBuysAndWhispersInTheDemoThatScriptsRunStarts) {
  DemoRun run;
  ASSERT_TRUE(start_demo(run));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s));

  // The world is there: the monsters of the demo's classes, the merchant, the vault keeper and
  // the bot player, in the actors dump.
  std::map<int, Actor> actors;
  const auto all_there = [&] {
    actors = read_actors(run.dump);
    return actors.count(257) && actors.count(300) && actors.count(301) && actors.count(307) && actors.count(310);
  };
  ASSERT_TRUE(run.wait_until(all_there, 120s));
  EXPECT_EQ(actors[257].kind, "monster");
  EXPECT_EQ(actors[257].cls, 0);
  EXPECT_EQ(actors[300].cls, 230);
  EXPECT_EQ(actors[310].kind, "player");
  EXPECT_EQ(actors[310].name, "Wren");
  // The demo data's name tables name the monsters and NPCs the built-in table leaves nameless.
  EXPECT_EQ(actors[257].name, "Boar");
  EXPECT_EQ(actors[300].name, "Merchant");
  EXPECT_EQ(actors[301].name, "Vault Keeper");
  EXPECT_EQ(actors[307].name, "Guild Master");
  EXPECT_TRUE(run.printed("inventory: 12:")) << "the bag did not come";

  // The walk to the first den's monster: a monster goes for the hero once it is near, and stands
  // beside it. The one that came is the one fought: the button held on it until it falls; the
  // attacks go out, the hits show. A press that took another monster beside the hero fights that
  // one; when the presses miss (it walked on, a window was in the way) the hero meets one again.
  // On a slow machine the hero may have fought and felled an earlier monster of that index before
  // a press took one: its hits, death and drop are read from the press that took the foe on.
  std::optional<int> came, foe;
  std::size_t fight_from = 0;
  const auto meeting_ends = Clock::now() + 420s;
  while (!foe && Clock::now() < meeting_ends) {
    came = run.meet_monster(257, meeting_ends - Clock::now());
    if (!came) break;
    for (int tries = 0; tries < 4 && !foe; ++tries) {
      fight_from = run.mark();
      foe = run.press_on(*came, tries);
      if (foe && (*foe < kFirstMonster || *foe > kLastMonster)) {
        run.input("release left\n");
        run.settle();
        foe.reset();
      }
    }
  }
  EXPECT_GT(run.sent("c107d4"), 0u) << "no step was sent";
  ASSERT_TRUE(came) << "no monster came to stand beside the hero\n";
  ASSERT_TRUE(foe) << "no click took the monster\n";
  const std::string id = std::to_string(*foe);
  // The target bar names it with the demo data's name of its class.
  const char* const kDenNames[] = {"Boar", "Wolf", "Beetle"};
  const int foe_class = read_actors(run.dump)[*foe].cls;
  ASSERT_TRUE(foe_class >= 0 && foe_class <= 2) << foe_class;
  EXPECT_TRUE(run.printed(std::string("hud: target bar ") + kDenNames[foe_class] + " ", 30s))
      << "the target bar does not name the monster";
  const std::size_t first_hit = run.printed_after("hud: hit " + id + " for ", fight_from, 120s);
  ASSERT_NE(first_hit, npos) << "no hit shown on the monster";
  const auto fight = shot(run, "demo-fight");
  const std::size_t died = run.printed_after("actors: " + id + " dies", fight_from, 240s);
  ASSERT_NE(died, npos);
  run.input("release left\n");
  EXPECT_GE(run.sent(attack_hex(*foe)), 2u) << "the attacks on " << id << " were not sent";
  EXPECT_TRUE(run.printed("hud: hit 512 for ")) << "the monster's blows do not show on the hero";

  // Its potion (a visit's first kill leaves one): it falls where the monster fell; Space takes it
  // into the bag's potion stack.
  ASSERT_NE(run.printed_after("drops: drop ", first_hit), npos);  // the drop may come before the death shows
  run.settle();
  std::size_t from = run.mark();
  run.input("key Space\n");
  ASSERT_NE(run.printed_after("inventory: slot 12 gets ", from), npos);
  EXPECT_EQ(run.sent("c30522"), 1u);

  // The potion drunk with Q, back at the merchant's: the use of slot 12 goes out and the life
  // orb rises (measured from the picture just before, so a blow taken since counts little).
  const Tile merchant = read_actors(run.dump)[300].tile;
  run.walk_near(merchant, 3);
  const auto before = shot(run, "demo-before-potion");
  ASSERT_TRUE(before);
  from = run.mark();
  run.input("key KeyQ\n");
  ASSERT_NE(run.printed_after("inventory: Q uses slot 12", from), npos);
  ASSERT_NE(run.printed_after("inventory: slot 12 now holds ", from), npos) << "the stack did not shrink";
  EXPECT_EQ(run.sent("c30626"), 1u);
  const auto rose = [&](const engine::ImageData& p) { return life_shown(p) > life_shown(*before) + 0.12; };
  const auto after = shot_until(run, "demo-after-potion", rose);
  ASSERT_TRUE(after);
  EXPECT_TRUE(rose(*after)) << "the life orb did not rise: " << life_shown(*before) << " -> " << life_shown(*after);

  // The merchant: a click on him walks the hero there and opens his shop; a click on the sword in
  // his goods buys it into the bag.
  ASSERT_TRUE(run.talk_to(300, "windows: shop of "));
  EXPECT_EQ(run.sent("c30530012c"), 1u);
  // The shop's picture: once it is saved the shop is drawn, and its grid takes clicks.
  const auto shop = shot(run, "demo-shop");
  // The bag's sword (slot 14: the third column, two cells from y 200) is drawn over its own cells,
  // not over the empty ones beside them: the blade's bright grey lies in its column only.
  if (shop) {
    const auto blade = [&](int x0, int x1) {
      int n = 0;
      for (int y = 200; y < 240; ++y)
        for (int x = x0; x < x1; ++x) {
          const std::uint8_t* p = &shop->pixels[(static_cast<std::size_t>(y) * shop->width + static_cast<std::size_t>(x)) * 4];
          n += p[0] > 120 && p[1] > 120 && p[2] > 120 && std::abs(int(p[0]) - int(p[2])) < 40;
        }
      return n;
    };
    EXPECT_GT(blade(505, 525), 12) << "the sword is not drawn in its cells";
    EXPECT_LT(blade(485, 505) + blade(525, 545), 4) << "the sword is drawn over the cells beside its own";
  }
  // The goods' grid stands at (15, 50) in the shop panel, left of the inventory; the sword lies
  // in its third cell. A click the client did not take is made again.
  // The pointer on the sword shows its tooltip: its price, then the demo data's name for the kind
  // (the built-in row has none: without the name table it reads "Item 0/0").
  const std::string sword_cell = "cursor " + std::to_string(static_cast<int>((260 + 15 + 2 * 20 + 10) * kWidth / 640.0)) +
                                 " " + std::to_string(static_cast<int>((50 + 15) * kHeight / 480.0)) + "\n";
  from = run.mark();
  run.input(sword_cell);
  EXPECT_NE(run.printed_after(" | Practice Sword | ", from, 30s), npos) << "the shop's tooltip does not name the sword";
  // The pointer's "Buy" stands by the pointer, above and left of its tip (over the goods' first two
  // cells), not at the shop's left edge, where the side strip stands.
  std::this_thread::sleep_for(500ms);
  if (const auto tagged = shot(run, "demo-shop-tag"); tagged && shop) {
    EXPECT_GT(orv::e2e::changed_on_canvas(*shop, *tagged, 292, 48, 314, 63), 15) << "no label by the pointer";
    EXPECT_LT(orv::e2e::changed_on_canvas(*shop, *tagged, 237, 58, 257, 76), 10) << "the label hangs at the windows' edge";
  }
  std::size_t bought = npos;
  for (int tries = 0; tries < 4 && bought == npos; ++tries) {
    from = run.mark();
    run.input(sword_cell + "press left\nrelease left\n");
    bought = run.printed_after("windows: buy shop cell 2", from, 20s);
  }
  ASSERT_NE(bought, npos);
  ASSERT_NE(run.printed_after("inventory: slot 13 gets ", bought), npos) << "the sword did not come into the bag";
  EXPECT_EQ(run.sent("c3043202"), 1u);
  // And sold back with a right click on it in the bag (slot 13, the second cell of its top row).
  std::size_t selling = npos;
  for (int tries = 0; tries < 4 && selling == npos; ++tries) {
    from = run.mark();
    run.input("cursor " + std::to_string(static_cast<int>((465 + 20 + 10) * kWidth / 640.0)) + " " +
              std::to_string(static_cast<int>((200 + 10) * kHeight / 480.0)) + "\npress right\nrelease right\n");
    selling = run.printed_after("sell slot 13", from, 20s);
  }
  ASSERT_NE(selling, npos) << "no click sold the sword\n";
  // The demo's 600,000 pelk at the start, less the sword's 900, and its selling value of 81 paid back.
  ASSERT_NE(run.printed_after("windows: sold slot 13, pelk now 599181", selling), npos);
  EXPECT_EQ(run.sent("c304330d"), 1u);

  from = run.mark();
  run.input("key Escape\n");  // the shop and the bag close
  EXPECT_NE(run.printed_after("windows: closing ", from, 60s), npos) << "the shop did not close";

  // The Move window (M): Quellmira's row, the vale itself and the one land the demo has a map
  // for, warps the hero from the merchant's back to the entry for the 2,000 pelk the row shows;
  // the client takes the warp (its circle at the entry) and the pelk the demo took.
  std::uint32_t pelk = 0;
  {
    static const std::regex carried(R"(pelk now (?:Some\()?(\d+))");  // the shop's sale or a money packet
    for (auto it = std::sregex_iterator(run.log.log.begin(), run.log.log.end(), carried); it != std::sregex_iterator(); ++it)
      pelk = static_cast<std::uint32_t>(std::stoul((*it)[1].str()));
  }
  ASSERT_GE(pelk, 2000u) << "the pelk the hero carries is not in the log";
  from = run.mark();
  run.input("key KeyM\n");
  ASSERT_NE(run.printed_after("menu: Move list at world ", from, 30s), npos) << "M did not open the Move window";
  // Quellmira's row, the list's second: canvas y 52 to 66 in the window's left column.
  std::size_t warped = npos;
  for (int tries = 0; tries < 4 && warped == npos; ++tries) {
    from = run.mark();
    run.input("cursor " + std::to_string(static_cast<int>(110 * kWidth / 640.0)) + " " +
              std::to_string(static_cast<int>(59 * kHeight / 480.0)) + "\npress left\nrelease left\n");
    warped = run.printed_after("net: warp request, Move list entry 2", from, 20s);
  }
  ASSERT_NE(warped, npos) << "no click on Quellmira's row sent the warp";
  EXPECT_TRUE(orv::e2e::wait_recorded(run.record, "c10a8e02000000000200")) << "the warp to entry 2 did not reach the server";
  EXPECT_NE(run.printed_after("effects: warp circle at (128, 120) (flag 1)", warped, 60s), npos)
      << "the hero did not warp to the entry";
  EXPECT_NE(run.printed_after("drops: pelk now Some(" + std::to_string(pelk - 2000) + ")", warped, 60s), npos)
      << "the warp did not cost the row's 2,000 pelk";

  // The bot's whisper, and the answer to the hero's own: the chat box shows the new lines.
  ASSERT_TRUE(run.printed("chat: whisper from Wren (", 60s));
  const auto chat_before = shot(run, "demo-chat-before");
  ASSERT_TRUE(chat_before);
  // The side strip, drawn again at its home when the windows closed, shows both tab icons over
  // their buttons (light grey marks in the middle of each tab).
  const auto icon_marks = [&](int cy) {
    return orv::e2e::pixels_where(*chat_before, 621, cy - 7, 636, cy + 8, [](const std::uint8_t* p) {
      return std::min({p[0], p[1], p[2]}) > 150 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 40;
    });
  };
  EXPECT_GT(icon_marks(49), 10) << "the first tab's icon is not drawn";
  EXPECT_GT(icon_marks(79), 10) << "the second tab's icon is not drawn";
  // The Enters that open and send the line come in frames of their own: the line's Tabs, pressed
  // in a frame it opened or closed in, would reach the game's Tab too (the full map, over the
  // buff row).
  run.input("key Enter\n");
  std::this_thread::sleep_for(500ms);
  run.input("key Tab\ntype Wren\nkey Tab\ntype hello there\n");
  std::this_thread::sleep_for(500ms);
  run.input("key Enter\n");
  EXPECT_TRUE(orv::e2e::wait_recorded(run.record, orv::e2e::chat_packet_hex(0x02, "Wren", "hello there")));
  EXPECT_NE(run.printed_after("chat: whisper from Wren (", run.log.log.find("chat: whisper from Wren (") + 1, 120s), npos)
      << "the bot did not answer";
  const auto new_lines = [&](const engine::ImageData& p) {
    return orv::e2e::changed_on_canvas(*chat_before, p, 4, 290, 281, 380) > 500;
  };
  // The answer comes with Wren's ale: its icon (the demo's status-icon sheet draws it as a blue
  // tile) on the buff row at the top, where the meadow shows no blue.
  const auto ale_shown = [&](const engine::ImageData& p) { return blue_on_buff_row(p) > 400; };
  const auto chat_after =
      shot_until(run, "demo-chat", [&](const engine::ImageData& p) { return new_lines(p) && ale_shown(p); });
  ASSERT_TRUE(fight && shop && chat_after);
  EXPECT_TRUE(new_lines(*chat_after)) << "the chat box shows no new lines";
  EXPECT_TRUE(ale_shown(*chat_after)) << "the ale's icon does not show: " << blue_on_buff_row(*chat_after);

  EXPECT_TRUE(run.stop_client());
  fs::remove_all(run.home);
}

bool some_record(const fs::path& file, const std::string& prefix, std::chrono::seconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    for (const std::string& r : orv::e2e::chat_history_lines(file))
      if (r.starts_with(prefix)) return true;
    std::this_thread::sleep_for(200ms);
  }
  return false;
}

// A character made in the demo and the chat window: the client's create request for a Halvander
// (class byte 12) makes a Halvander, who enters dressed as one; the chat window fills with the
// bot's public lines and his whisper. After a second start of the demo (server and client, the same
// home, as scripts/run starts them with the kept characters' file) the character is still on the
// list and a Halvander, and the history is there: the same lines in order, with Wren's thread.
TEST(DemoWorld, ACharacterMadeKeepsItsClassAndTheChatWindowItsLinesAcrossARestart) {
  DemoRun run;
  run.character = "Tamsin";
  run.server_args.insert(run.server_args.end(), {"--keep", (fs::temp_directory_path() / ("orv-e2e-demo-" +
                                                   std::to_string(::getpid())) / "user" / "demo-characters.json").string()});
  ASSERT_TRUE(start_demo(run, {{"ORV_CHAT", "1"}, {"ORV_CLASS", "12"}}));
  ASSERT_TRUE(run.printed("characters: [Aldric, Ysolde, Tamsin]", 240s)) << "Tamsin was not made";
  // Class code 4: the Halvander (class 3) the create window's class byte 12 names.
  ASSERT_TRUE(run.printed("player: dressed as class 4 ", 240s)) << "the character made is not a Halvander";
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s));
  ASSERT_TRUE(run.printed("chat: window opened"));
  const fs::path history = run.home / "user" / "orv-client" / "chat" / "Tamsin.txt";
  EXPECT_TRUE(some_record(history, "L\tw\tWren\tWren\tHi Tamsin! Whisper me back", 60s));
  EXPECT_TRUE(some_record(history, "L\tg\tWren\t", 90s)) << "no public line of the bot in the window";
  ASSERT_TRUE(shot(run, "demo-chatwin"));
  ASSERT_TRUE(run.stop_client());
  run.stop_server();
  const std::vector<std::string> saved = orv::e2e::chat_history_lines(history);
  ASSERT_GE(saved.size(), 2u);

  ASSERT_TRUE(start_demo(run, {{"ORV_CHAT", "1"}, {"ORV_CHAT_VIEW", "wren"}}, true));
  ASSERT_TRUE(run.printed("characters: [Aldric, Ysolde, Tamsin]", 240s));
  EXPECT_EQ(run.sent("c10ff301"), 1u) << "the restart lost Tamsin: the client made her again";
  ASSERT_TRUE(run.printed("chat: history for Tamsin loaded: " + std::to_string(saved.size()) + " lines", 240s));
  ASSERT_TRUE(run.printed("player: dressed as class 4 ", 240s)) << "Tamsin came back as another class";
  ASSERT_TRUE(run.printed("chat: view Wren open (ORV_CHAT_VIEW)"));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s));
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(shot(run, "demo-chatwin-again"));
  ASSERT_TRUE(run.stop_client());
  std::vector<std::string> now_saved = orv::e2e::chat_history_lines(history);
  ASSERT_GE(now_saved.size(), saved.size());
  now_saved.resize(saved.size());  // this session's own lines come after
  EXPECT_EQ(now_saved, saved);
  fs::remove_all(run.home);
}

// The party, the guild and the player card in the demo: the hero invites the nearest player, the
// bot, who accepts, and his party card and the bar over his head show; his player card opens with
// the public profile and gear the demo's web front holds; a talk to the guild master opens his
// dialog, where a guild is made; in the party the bot pings where he walks; the
// game master's console lists him.
TEST(DemoWorld, TheBotJoinsTheHerosPartyHisCardOpensAGuildIsMadeAndHePings) {
  DemoRun run;
  ASSERT_TRUE(start_demo(run, {{"ORV_PARTY_INVITE", "3"}, {"ORV_PLAYER_CARD", "Wren,gear"}}));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s));
  ASSERT_TRUE(run.printed("party: invite 310"));
  ASSERT_TRUE(run.printed("party: list 2 [Aldric, Wren]"));
  ASSERT_TRUE(run.printed("party: health [Aldric="));
  ASSERT_TRUE(run.printed("party: list 2 cards [Aldric, Wren]"));
  ASSERT_TRUE(run.printed("player_info: Wren public: profile true, equipment true (3 worn)"));
  ASSERT_TRUE(run.printed("player_info: equipment list of Wren drawn, 3 rows"));
  ASSERT_TRUE(shot(run, "demo-bot-card"));
  // The guild master east of the entry: a talk to him opens his dialog, which lives with the talk.
  ASSERT_TRUE(run.talk_to(307, "guild: master dialog"));
  run.settle();
  // Create, the name, one red cell, Next to the confirmation, Next to send: the demo makes the guild.
  const auto click = [&](int x, int y) {
    run.input("cursor " + std::to_string(x) + " " + std::to_string(y) + "\npress left\n");
    std::this_thread::sleep_for(300ms);
    run.input("release left\n");
    std::this_thread::sleep_for(400ms);
  };
  std::this_thread::sleep_for(1s);
  click(545, 114);
  run.input("type Oaks\n");
  std::this_thread::sleep_for(500ms);
  click(545, 270);
  click(507, 107);
  click(592, 393);
  click(592, 393);
  ASSERT_TRUE(run.printed("guild: creating Oaks"));
  ASSERT_TRUE(run.printed("guild: me Oaks role 128"));
  // Wren's party line with a ping becomes a mark on the ground.
  EXPECT_TRUE(run.printed("pings: received [ping:0:", 60s));
  EXPECT_TRUE(run.printed("pings: drawing ping of Wren at"));
  // Aldric is the demo's game master: "/gm" opens the console, whose player list shows the bot.
  run.input("key Enter\ntype /gm\nkey Enter\n");
  EXPECT_TRUE(run.printed("gm: console open on Players"));
  EXPECT_TRUE(run.printed("gm: /who -> 2 online on server 1: 1 GM, 0 real, 1 AI"));
  EXPECT_TRUE(run.printed("gm: who Wren (bots) lv 30"));
  EXPECT_TRUE(run.stop_client());
  fs::remove_all(run.home);
}

// The messenger in the demo: Wren is on the friend list, writes the hero a letter a
// little after the entry, then asks the hero into a chat room, greets the hero there and answers
// the line the hero types into the room's window (the window she opened leaves the keyboard with
// the game until the player clicks its line).
TEST(DemoWorld, TheBotIsAFriendWritesALetterAndTalksInAChatRoom) {
  DemoRun run;
  run.server_args = {"--demo-room-after", "5"};
  ASSERT_TRUE(start_demo(run, {{"ORV_LOG_FILTER", "info,orv_client::friends=debug"}}));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s));
  ASSERT_TRUE(run.printed("friends: init 1 friends"));
  ASSERT_TRUE(run.printed("title 'Hello from Wren'", 90s)) << "no letter from Wren";
  ASSERT_TRUE(run.printed(R"(friends: room 701 members ["Wren", "Aldric"])", 90s));
  ASSERT_TRUE(run.printed("friends: room 701: Wren: Hello Aldric!")) << "her greeting";
  std::this_thread::sleep_for(500ms);
  // The room's window at (100, 100), 250 x 170: its line along the bottom.
  run.input("cursor 200 257\npress left\nrelease left\n");
  ASSERT_TRUE(run.printed("ui: caret in chat_room0/line put at 0 by a click"));
  run.input("type where are the wolves?\nkey Enter\n");
  ASSERT_TRUE(run.printed("friends: room 701: Aldric: where are the wolves?")) << "the room server's echo";
  const auto answered = [&] {
    const auto greeting = run.log.log.find("friends: room 701: Wren: Hello Aldric!");
    return run.log.log.find("friends: room 701: Wren: ", greeting + 1) != std::string::npos;
  };
  for (int i = 0; i < 100 && !answered(); ++i) run.log.drain(100);
  EXPECT_TRUE(answered()) << "Wren did not answer in the room";
  EXPECT_TRUE(run.stop_client());
  fs::remove_all(run.home);
}

// The automatic helper in the demo: Z asks the demo server, whose consent starts it; it hunts
// the demo's monsters through the hero's own walks and swings until one falls, and Z stops it.
TEST(DemoWorld, TheHelperStartsWithTheServersConsentAndHuntsTheDemoMonsters) {
  DemoRun run;
  ASSERT_TRUE(start_demo(run));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s)) << run.log.log;
  ASSERT_TRUE(run.printed("helper: settings from the server: hunt 6 pick 8")) << run.log.log;
  run.input("key KeyZ\n");
  ASSERT_TRUE(run.printed("helper: start asked at [128, 120]")) << run.log.log;
  ASSERT_TRUE(run.printed("helper: server says Start")) << run.log.log;
  ASSERT_TRUE(run.printed("helper: started at [128, 120] on map 0")) << run.log.log;
  const std::size_t hunt = run.mark();
  ASSERT_TRUE(run.printed("helper: attacking ", 60s)) << run.log.log;
  // A monster the helper went for falls after the hero's own swing at it. Wren hunts the same
  // dens, so a death alone (or a swing at another monster) would not show the helper's hunt.
  const auto felled_by_a_swing = [&] {
    static const std::regex attacking(R"(helper: attacking (\d+) \()");
    const std::string since = run.log.log.substr(hunt);
    for (std::sregex_iterator m(since.begin(), since.end(), attacking), end; m != end; ++m) {
      const int index = std::stoi((*m)[1]);
      if (since.find("actors: " + std::to_string(index) + " dies after ") != npos && run.sent(attack_hex(index)) >= 1)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(run.wait_until(felled_by_a_swing, 180s)) << "no monster the hero swung at fell\n" << run.log.log;
  EXPECT_GT(run.sent("c107d4"), 0u) << "the hero never walked\n" << run.log.log;
  run.input("key KeyZ\n");
  ASSERT_TRUE(run.printed("helper: stopped (Z)")) << run.log.log;
  EXPECT_TRUE(run.stop_client()) << run.log.log;
  for (int i = 0; i < 50 && run.sent("c105bf5101") == 0; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(run.sent("c105bf5101"), 1u) << "the stop request";
  fs::remove_all(run.home);
}

}  // namespace demo_world_e2e
