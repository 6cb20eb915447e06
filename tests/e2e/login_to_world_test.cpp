// The whole way in, on the real program: start-up, the server list, login, the character list,
// a new character, picking it, the world on a generated map, and leaving. It checks the screens
// the client logs, the packets the test server received and a picture of the world. A second run
// logs in by hand: a refused password is typed again afresh, and after play the menu's switch
// back to the selection shows the character as the server's new list has him, the stage seen
// through the same lens as on the first view.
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
#include <thread>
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
  ASSERT_TRUE(log.next("characters: [Hero], unlocked")) << log.text;
  ASSERT_TRUE(log.next("login: select stage, camera 1619 ahead 466 up, slots 140 apart")) << log.text;
  ASSERT_TRUE(log.next("characters: [Hero, Newbie], unlocked")) << log.text;
  ASSERT_TRUE(log.next("player: camera at 1300 (1300 to 1800)")) << log.text;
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

// The width in pixels of the second line of the first name plate from the top (a character's
// class and level): the rows holding the plates' colour (255, 220, 150), grouped into lines.
int plate_level_width(const engine::ImageData& image) {
  const auto plate = [&](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return p[0] > 225 && p[1] > 190 && p[1] < 245 && p[2] > 115 && p[2] < 185;
  };
  int line = -1, x0 = 1 << 30, x1 = -1;
  bool in_line = false;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    int row_x0 = 1 << 30, row_x1 = -1;
    for (std::uint32_t x = 0; x < image.width; ++x)
      if (plate(x, y)) row_x0 = std::min<int>(row_x0, x), row_x1 = std::max<int>(row_x1, x);
    if (row_x1 < 0) {
      if (in_line && line == 1) return x1 - x0 + 1;
      in_line = false;
      continue;
    }
    if (!in_line) ++line, in_line = true;
    if (line == 1) x0 = std::min(x0, row_x0), x1 = std::max(x1, row_x1);
  }
  return x1 < 0 ? 0 : x1 - x0 + 1;
}

// The demo data's pictures of the selection's clearing (the stage's ground, trees and light) in
// `data`, so the selection shows its stage; made aside and copied in.
::testing::AssertionResult add_select_clearing(const fs::path& data) {
  const fs::path demo = data.parent_path() / "demo-data";
  engine::os::SpawnOptions quiet;
  quiet.out = engine::os::Stdio::null;
  auto maker = engine::os::spawn({ORV_FIXTURES_PATH, "--demo", demo.string()}, quiet);
  if (!maker.ok() || !maker.value->wait().value->success()) return ::testing::AssertionFailure() << "no demo data";
  std::error_code error;
  fs::create_directories(data / "Logo", error);
  for (const auto& entry : fs::directory_iterator(demo / "Logo", error))
    if (entry.path().filename().string().starts_with("main_"))
      fs::copy_file(entry.path(), data / "Logo" / entry.path().filename(), fs::copy_options::overwrite_existing, error);
  fs::remove_all(demo, error);
  if (!fs::exists(data / "Logo" / "main_earth.OZJ")) return ::testing::AssertionFailure() << "no clearing pictures";
  return ::testing::AssertionSuccess();
}

// The share of black pixels in the selection's right and bottom edges where the stage's ground
// lies (the outer 6% of the view on the right from 70% to 90% of the way down, and the bottom 5%
// between the overlay's corners): black where the view reaches past the stage.
double black_edges(const engine::ImageData& image) {
  int black = 0, all = 0;
  const auto count = [&](std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y)
      for (std::uint32_t x = x0; x < x1; ++x) {
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
        ++all;
        black += p[0] + p[1] + p[2] < 18;
      }
  };
  count(image.width * 94 / 100, image.width, image.height * 70 / 100, image.height * 90 / 100);
  count(image.width * 20 / 100, image.width * 80 / 100, image.height * 95 / 100, image.height);
  return all ? static_cast<double>(black) / all : 1.0;
}

TEST(LoginToWorld, ARefusedPasswordIsTypedAfreshAndTheSelectionAfterPlayShowsTheNewList) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "login-again"));
  ASSERT_TRUE(add_select_clearing(w.data));
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "select_return.script", .auto_login = false}));
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot front.png saved"));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: login box up"));
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(w.input, "type tester\nkey Tab\ntype wrong\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: refused: Wrong password."));
  // The player types the right password as a player would, without clearing the field first.
  orv::e2e::send_input(w.input, "type secret\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "characters: [Hero]")) << "the second try logs in";
  EXPECT_EQ(w.client.log.find("login: refused", w.client.log.find("login: refused") + 1), std::string::npos);
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot select.png saved"));
  const auto before = orv::e2e::read_picture(w.shots / "select.png");
  ASSERT_TRUE(before);
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::enter_world(w));

  // The system menu's Switch character (its third entry) logs out back to the selection; the
  // server's list now has Hero at level 400, and his plate says so.
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: Esc opens the system menu"));
  std::this_thread::sleep_for(600ms);
  orv::e2e::click_at(w, 320, 197);
  ASSERT_TRUE(orv::e2e::printed(w, "menu: leaving in 4: Moving back to character selection window. (4)"));
  ASSERT_TRUE(orv::e2e::printed_times(w, "characters: [Hero]", 2));
  ASSERT_TRUE(orv::e2e::printed_times(w, "login: select stage, camera", 2));
  // "Kaelith 400" is wider than "Kaelith 10" by a digit and more.
  const int was = plate_level_width(*before);
  ASSERT_GT(was, 30) << "the plate before play";
  const auto after =
      orv::e2e::picture_until(w, "select-back", [&](const engine::ImageData& p) { return plate_level_width(p) >= was + 6; });
  ASSERT_TRUE(after);
  EXPECT_GE(plate_level_width(*after), was + 6) << "the plate reads 400 where it read 10 (" << was << " pixels wide)";
  // The first view of the selection looks through the lens of the view after play: the stage's
  // ground reaches the right and bottom edges both times, with no black band.
  EXPECT_LT(black_edges(*before), 0.2) << "black bands on the first view";
  EXPECT_NEAR(black_edges(*before), black_edges(*after), 0.05);
  orv::e2e::keep_picture(w.shots / "select.png", "select-before-play.png");
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace
