// The demo on the real program: the demo server started exactly as scripts/run starts it
// (tools/test-server/demo-server, the account on its standard input) and the demo data
// (orv-fixtures --demo), played through scripted input. The hero walks to a monster, fights it
// until it falls, takes the potion it leaves, drinks a potion (the life orb rises), buys a sword
// from the merchant and sells it back, and reads the bot's whisper, then whispers back and reads
// the answer. Each
// step is checked on the packets the server recorded and on what the client shows: the actors
// dump, its inventory lines and the HUD's orb.
#include "engine/os/process.hpp"
#include "net/net_test_support.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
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

using Tile = std::array<int, 2>;

constexpr int kWidth = 640, kHeight = 480;
constexpr Tile kEntry{128, 120};
constexpr std::array<Tile, 8> kSteps{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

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
  Tile tile{}, at{};
  bool dying = false, standing = false;
};

// The client's actors dump (ORV_ACTORS_DUMP), by index.
std::map<int, Actor> read_actors(const fs::path& file) {
  std::map<int, Actor> out;
  std::ifstream in(file);
  static const std::regex line(
      R"((\d+) (\w+) class (\d+) name (\S+) tile (\d+),(\d+) path \d+ goal \d+,\d+ dying (\d) at (\d+),(\d+) (\w+))");
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    Actor a;
    a.kind = m[2], a.cls = std::stoi(m[3]), a.name = m[4];
    a.tile = {std::stoi(m[5]), std::stoi(m[6])};
    a.dying = m[7] == "1";
    a.at = {std::stoi(m[8]), std::stoi(m[9])};
    a.standing = m[10] == "standing";
    out[std::stoi(m[1])] = a;
  }
  return out;
}

struct DemoRun {
  fs::path home, data, shots, record, input_file, dump;
  std::optional<engine::os::Child> server, client;
  orv::e2e::ClientOutput log;
  std::uint16_t port = 0;

  ~DemoRun() {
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

  // Ends the client as a window close would and waits for it, so nothing writes into the home
  // folder any more.
  // Ends the demo server (its standard input closes) and waits for it.
  void stop_server() {
    server->close_stdin();
    (void)server->wait();
    server.reset();
  }

  bool stop_client() {
    ::kill(client->pid(), SIGTERM);
    log.log += orv::test::read_until(log.fd, "\n(end of stream)", 120s);
    const auto status = client->wait();
    client.reset();
    return status.ok() && status.value->success();
  }

  bool printed(const std::string& needle, std::chrono::seconds limit = 120s) { return log.wait_line(needle, limit); }

  // Waits until the hero stops: no new step for a second and a half.
  void settle() {
    std::size_t steps = sent("c107d4");
    for (int quiet = 0, i = 0; quiet < 15 && i < 300; ++i) {
      log.drain(100);
      const std::size_t now = sent("c107d4");
      quiet = now == steps ? quiet + 1 : 0;
      steps = now;
    }
  }

  // The last "player: click at screen" line of the log from `from` on.
  std::string last_click(std::size_t from) {
    for (int i = 0; i < 50; ++i) {
      const std::size_t at = log.log.rfind("player: click at screen");
      if (at != std::string::npos && at >= from) return log.log.substr(at, log.log.find('\n', at) - at);
      log.drain(100);
    }
    return {};
  }

  // Points at the actor and presses; true when the client's click took that actor (the button
  // stays down then, else it is let go).
  bool press_on(int index) {
    const auto actors = read_actors(dump);
    const auto it = actors.find(index);
    if (it == actors.end() || it->second.dying) return false;
    const Tile h = hero();
    const auto at = screen_of(it->second.at[0] - h[0], it->second.at[1] - h[1], 60.0);
    input("cursor " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n");
    std::this_thread::sleep_for(400ms);  // the hover follows the pointer in the next frames
    const std::size_t from = log.log.size();
    input("press left\n");
    const std::string click = last_click(from);
    if (click.find("actor " + std::to_string(index) + " ") != std::string::npos) return true;
    input("release left\n");
    settle();
    return false;
  }

  // Walks toward the tile until the hero stands within `reach` of it: ground clicks of at most
  // three tiles, kept clear of the bar and the chat box.
  void walk_near(Tile goal, int reach) {
    for (int tries = 0; tries < 8 && chebyshev(hero(), goal) > reach; ++tries) {
      const Tile h = hero();
      int dx = goal[0] - h[0], dy = goal[1] - h[1];
      const int n = std::max(std::abs(dx), std::abs(dy));
      if (n > 3) dx = dx * 3 / n, dy = dy * 3 / n;
      const auto at = screen_of(dx, dy, 0.0);
      input("cursor " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\npress left\nrelease left\n");
      settle();
    }
  }
};

// The demo server as scripts/run starts it, the account on its standard input.
::testing::AssertionResult start_demo_server(DemoRun& run) {
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::pipe;
  options.out = engine::os::Stdio::pipe;
  options.kill_on_drop = true;
  auto child = engine::os::spawn(
      {orv::net::testing::source_dir() + "/tools/test-server/demo-server", "--record", run.record.string()}, options);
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
                                               "Aldric");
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

std::optional<engine::ImageData> shot(DemoRun& run, const std::string& name) {
  run.input("shot " + name + "\n");
  if (!run.printed("login: screenshot " + name + ".png saved")) return std::nullopt;
  orv::e2e::keep_picture(run.shots / (name + ".png"), name + ".png");
  return orv::e2e::read_picture(run.shots / (name + ".png"));
}

TEST(DemoWorld, TheHeroFightsTakesDrinksBuysAndWhispersInTheDemoThatScriptsRunStarts) {
  DemoRun run;
  ASSERT_TRUE(start_demo(run));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s)) << run.log.log;

  // The world is there: the monsters of the demo's classes, the merchant, the vault keeper and
  // the bot player, in the actors dump.
  std::map<int, Actor> actors;
  for (int i = 0; i < 100 && (actors = read_actors(run.dump)).size() < 9; ++i) run.log.drain(100);
  ASSERT_TRUE(actors.count(257) && actors.count(300) && actors.count(301) && actors.count(310)) << run.log.log;
  EXPECT_EQ(actors[257].kind, "monster");
  EXPECT_EQ(actors[257].cls, 0);
  EXPECT_EQ(actors[300].cls, 230);
  EXPECT_EQ(actors[310].kind, "player");
  EXPECT_EQ(actors[310].name, "Wren");
  EXPECT_TRUE(run.printed("inventory: 12:")) << "the bag did not come";

  // The walk to the monster: it goes for the hero once it is near, and stands beside it.
  run.walk_near(actors[257].tile, 2);
  EXPECT_GT(run.sent("c107d4"), 0u) << "no step was sent";
  bool beside = false;
  for (int i = 0; i < 150 && !beside; ++i) {
    run.log.drain(100);
    const auto now = read_actors(run.dump);
    const auto it = now.find(257);
    beside = it != now.end() && it->second.standing && chebyshev(it->second.tile, run.hero()) <= 1;
  }
  ASSERT_TRUE(beside) << "the monster never stood beside the hero\n" << run.log.log;

  // The fight: the button held on it until it falls; the attacks go out, the hits show.
  bool pressed = false;
  for (int tries = 0; tries < 6 && !pressed; ++tries) pressed = run.press_on(257);
  ASSERT_TRUE(pressed) << "no click took the monster\n" << run.log.log;
  ASSERT_TRUE(run.printed("hud: hit 257 for ", 60s)) << "no hit shown on the monster";
  const auto fight = shot(run, "demo-fight");
  ASSERT_TRUE(run.printed("actors: 257 dies", 90s)) << run.log.log;
  run.input("release left\n");
  EXPECT_GE(run.sent("c107110101"), 2u) << "the attacks on 257 were not sent";
  EXPECT_TRUE(run.printed("hud: hit 512 for ")) << "the monster's blows do not show on the hero";

  // Its potion: it falls where the monster fell; Space takes it into the bag's potion stack.
  ASSERT_TRUE(run.printed("drops: drop ")) << run.log.log;
  run.settle();
  run.input("key Space\n");
  ASSERT_TRUE(run.printed("inventory: slot 12 gets ", 60s)) << run.log.log;
  EXPECT_EQ(run.sent("c30522"), 1u);
  const auto before = shot(run, "demo-before-potion");

  // The potion drunk with Q: the use of slot 12 goes out and the life orb rises.
  run.input("key KeyQ\n");
  ASSERT_TRUE(run.printed("inventory: Q uses slot 12")) << run.log.log;
  ASSERT_TRUE(run.printed("inventory: slot 12 now holds ")) << "the stack did not shrink";
  EXPECT_EQ(run.sent("c30626"), 1u);
  std::this_thread::sleep_for(1s);
  const auto after = shot(run, "demo-after-potion");
  ASSERT_TRUE(before && after);
  EXPECT_GT(life_shown(*after), life_shown(*before) + 0.12) << "the life orb did not rise";

  // The merchant: a click on him walks the hero there and opens his shop; a click on the sword in
  // his goods buys it into the bag.
  run.walk_near(read_actors(run.dump)[300].tile, 3);
  bool talked = false;
  for (int tries = 0; tries < 6 && !talked; ++tries) {
    if (run.press_on(300)) {
      run.input("release left\n");
      talked = run.printed("windows: shop of ", 30s);
    }
  }
  ASSERT_TRUE(talked) << run.log.log;
  EXPECT_EQ(run.sent("c30530012c"), 1u);
  std::this_thread::sleep_for(1s);
  const auto shop = shot(run, "demo-shop");
  // The goods' grid stands at (15, 50) in the shop panel, left of the inventory; the sword lies
  // in its third cell.
  run.input("cursor " + std::to_string(static_cast<int>((260 + 15 + 2 * 20 + 10) * kWidth / 640.0)) + " " +
            std::to_string(static_cast<int>((50 + 15) * kHeight / 480.0)) + "\npress left\nrelease left\n");
  ASSERT_TRUE(run.printed("windows: buy shop cell 2")) << run.log.log;
  ASSERT_TRUE(run.printed("inventory: slot 13 gets ")) << "the sword did not come into the bag";
  EXPECT_EQ(run.sent("c3043202"), 1u);
  // And sold back with a right click on it in the bag (slot 13, the second cell of its top row).
  std::this_thread::sleep_for(1s);
  run.input("cursor " + std::to_string(static_cast<int>((465 + 20 + 10) * kWidth / 640.0)) + " " +
            std::to_string(static_cast<int>((200 + 10) * kHeight / 480.0)) + "\npress right\nrelease right\n");
  ASSERT_TRUE(run.printed("windows: sold slot 13, pelk now 4400")) << run.log.log;
  EXPECT_EQ(run.sent("c304330d"), 1u);

  // The bot's whisper, and the answer to the hero's own: the chat box shows the new lines.
  ASSERT_TRUE(run.printed("chat: whisper from Wren (", 60s)) << run.log.log;
  run.input("key Escape\n");  // the shop and the bag close
  std::this_thread::sleep_for(1s);
  const auto chat_before = shot(run, "demo-chat-before");
  run.input("key Enter\nkey Tab\ntype Wren\nkey Tab\ntype hello there\nkey Enter\n");
  EXPECT_TRUE(orv::e2e::wait_recorded(run.record, orv::e2e::chat_packet_hex(0x02, "Wren", "hello there")));
  const auto answered = [&] {
    const auto first = run.log.log.find("chat: whisper from Wren (");
    return first != std::string::npos && run.log.log.find("chat: whisper from Wren (", first + 1) != std::string::npos;
  };
  for (int i = 0; i < 100 && !answered(); ++i) run.log.drain(100);
  EXPECT_TRUE(answered()) << "the bot did not answer";
  std::this_thread::sleep_for(1s);
  const auto chat_after = shot(run, "demo-chat");
  ASSERT_TRUE(fight && shop && chat_before && chat_after);
  EXPECT_GT(orv::e2e::changed_on_canvas(*chat_before, *chat_after, 4, 290, 281, 380), 500) << "the chat box shows no new lines";

  EXPECT_TRUE(run.stop_client()) << run.log.log;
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

// The chat window in the demo: it fills with the bot's public lines and his whisper, and after a
// second start of the demo (server and client, the same home) the hero's history is there: the
// same lines in order, with Wren's thread.
TEST(DemoWorld, TheChatWindowFillsWithTheBotsLinesAndKeepsThemAcrossARestart) {
  DemoRun run;
  ASSERT_TRUE(start_demo(run, {{"ORV_CHAT", "1"}}));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s)) << run.log.log;
  ASSERT_TRUE(run.printed("chat: window opened")) << run.log.log;
  const fs::path history = run.home / "user" / "orv-client" / "chat" / "Aldric.txt";
  EXPECT_TRUE(some_record(history, "L\tw\tWren\tWren\tHi Aldric! Whisper me back", 60s)) << run.log.log;
  EXPECT_TRUE(some_record(history, "L\tg\tWren\t", 90s)) << "no public line of the bot in the window";
  ASSERT_TRUE(shot(run, "demo-chatwin"));
  ASSERT_TRUE(run.stop_client()) << run.log.log;
  run.stop_server();
  const std::vector<std::string> saved = orv::e2e::chat_history_lines(history);
  ASSERT_GE(saved.size(), 2u);

  ASSERT_TRUE(start_demo(run, {{"ORV_CHAT", "1"}, {"ORV_CHAT_VIEW", "wren"}}, true));
  ASSERT_TRUE(run.printed("chat: history for Aldric loaded: " + std::to_string(saved.size()) + " lines", 240s)) << run.log.log;
  ASSERT_TRUE(run.printed("chat: view Wren open (ORV_CHAT_VIEW)")) << run.log.log;
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s)) << run.log.log;
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(shot(run, "demo-chatwin-again"));
  ASSERT_TRUE(run.stop_client()) << run.log.log;
  std::vector<std::string> now_saved = orv::e2e::chat_history_lines(history);
  ASSERT_GE(now_saved.size(), saved.size());
  now_saved.resize(saved.size());  // this session's own lines come after
  EXPECT_EQ(now_saved, saved);
  fs::remove_all(run.home);
}

// The party and the guild in the demo: the hero invites the nearest player, the bot, who
// accepts, and his card and the bar over his head show; the public line "/guildmaster" opens the
// guild master's dialog.
TEST(DemoWorld, TheBotJoinsTheHerosPartyAndTheGuildMasterAnswers) {
  DemoRun run;
  ASSERT_TRUE(start_demo(run, {{"ORV_PARTY_INVITE", "3"}}));
  ASSERT_TRUE(run.printed("world: loading screen lifted", 240s)) << run.log.log;
  ASSERT_TRUE(run.printed("party: invite 310")) << run.log.log;
  ASSERT_TRUE(run.printed("party: list 2 [Aldric, Wren]")) << run.log.log;
  ASSERT_TRUE(run.printed("party: health [Aldric=")) << run.log.log;
  ASSERT_TRUE(run.printed("party: list 2 cards [Aldric, Wren]")) << run.log.log;
  run.input("key Enter\ntype /guildmaster\nkey Enter\n");
  ASSERT_TRUE(run.printed("guild: master dialog")) << run.log.log;
  EXPECT_TRUE(run.stop_client()) << run.log.log;
  fs::remove_all(run.home);
}

}  // namespace demo_world_e2e
