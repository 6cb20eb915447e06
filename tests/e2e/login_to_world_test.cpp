// The whole way in, on the real program: start-up, the server list, login, the character list,
// a new character, picking it, the world on a generated map, and leaving. It checks the screens
// the client logs, the packets the test server received and a picture of the world.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "scripted_world.hpp"
#include "smoke/child_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Everything the client printed, read on as the test waits for lines in order.
struct ClientLog {
  int fd = -1;
  std::string text;
  std::size_t searched_from = 0;

  // Waits (generously: a loaded machine runs a sanitized client slowly) for the next line that
  // holds `needle` after the last one found.
  bool next(const std::string& needle, std::chrono::seconds limit = 240s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto found = text.find(needle, searched_from);
    while (found == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      text.append(buffer, static_cast<std::size_t>(n));
      found = text.find(needle, searched_from);
    }
    searched_from = found + needle.size();
    return true;
  }
};

// Whether a packet with this code and sub code ("f3 01") came, holding the given bytes after it.
// Packets are recorded deciphered, as hex: "c1 0f f3 01 ..." (one size byte for C1 and C3).
bool has_packet(const std::vector<std::string>& packets, const std::string& code, const std::string& holding = {}) {
  return std::any_of(packets.begin(), packets.end(), [&](const std::string& p) {
    return p.size() >= 11 && (p.rfind("c1", 0) == 0 || p.rfind("c3", 0) == 0) && p.compare(6, 5, code) == 0 &&
           (holding.empty() || p.find(holding, 11) != std::string::npos);
  });
}

// "Newbie" as the recorder writes bytes.
std::string hex_of(std::string_view text) {
  std::string out;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned char c : text) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

TEST(LoginToWorld, NewCharacterEntersTheGeneratedMapAndLeaves) {
  orv::e2e::ScriptedWorld w;
  // The game data: the generated home map (World1) with its objects and loading pictures.
  ASSERT_TRUE(orv::e2e::make_world_home(w, "login", false));
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = {{"ORV_CLASS", "8"}}, .input = false, .pick = "Newbie"}));
  ClientLog log{w.client.fd};

  // The screens, in the order a run goes through them.
  ASSERT_TRUE(log.next("login: on the front")) << log.text;
  ASSERT_TRUE(log.next("characters: [Hero], unlocked")) << log.text;
  ASSERT_TRUE(log.next("login: on the character selection")) << log.text;
  ASSERT_TRUE(log.next("characters: [Hero, Newbie], unlocked")) << log.text;
  ASSERT_TRUE(log.next("login: in the world")) << log.text;
  ASSERT_TRUE(log.next("player: the main camera follows the hero")) << log.text;
  ASSERT_TRUE(log.next("login: screenshot world.png saved")) << log.text;

  // Leaving: the client ends as closing its window would end it, and says goodbye first.
  ::kill(w.child->pid(), SIGTERM);
  log.text += orv::test::read_until(log.fd, "\n(end of stream)", 120s);
  auto status = w.child->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value->success()) << status.value->text() << "\n" << log.text;

  // What the servers received: the server list asked of the connect server; on the game server
  // the login, the list, the new character, the pick and the logout.
  auto connect = w.server->recorded("connect");
  EXPECT_TRUE(std::any_of(connect.begin(), connect.end(), [](const std::string& p) { return p.rfind("c1 04 f4 06", 0) == 0; }))
      << "the server list was not asked for";
  auto game = w.server->recorded_at_least("game", 5);
  EXPECT_TRUE(has_packet(game, "f1 01")) << "no login";
  EXPECT_TRUE(has_packet(game, "f3 00")) << "no character list asked";
  EXPECT_TRUE(has_packet(game, "f3 01", hex_of("Newbie"))) << "no new character";
  EXPECT_TRUE(has_packet(game, "f3 03", hex_of("Newbie"))) << "Newbie not picked";
  EXPECT_TRUE(has_packet(game, "f1 02")) << "no logout";

  // The world's picture shows the map's ground, not the clear colour: most of the lower half
  // is lit terrain, in more than one shade.
  auto bytes = engine::os::read_file((w.shots / "world.png").string(), 64u << 20);
  ASSERT_TRUE(bytes.ok()) << bytes.error;
  auto image = engine::decode_png(*bytes);
  ASSERT_TRUE(image) << image.error;
  const engine::ImageData& picture = *image.image;
  ASSERT_EQ(picture.width, 640u);
  ASSERT_EQ(picture.height, 480u);
  int samples = 0, ground = 0, min_sum = 255 * 3, max_sum = 0;
  for (std::uint32_t y = picture.height / 2; y < picture.height; y += 8) {
    for (std::uint32_t x = 4; x < picture.width; x += 8) {
      const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
      int sum = px[0] + px[1] + px[2];
      ++samples;
      if (sum > 30) ++ground;
      min_sum = std::min(min_sum, sum);
      max_sum = std::max(max_sum, sum);
    }
  }
  EXPECT_GT(ground, samples * 3 / 4) << ground << " of " << samples;
  EXPECT_GT(max_sum - min_sum, 20);
  fs::remove_all(w.home);
}

}  // namespace
