// The game windows on the real program at 1024 x 768: V opens the inventory and C the character
// window beside it, whose subtitle shows the server line and the class line in turn; talking to
// the vault keeper opens the vault beside the inventory; its Withdraw button asks for an amount,
// refuses one larger than the vault holds (nothing sent, a message box shown, under which a click
// on the meadow does not walk the hero) and sends the exact request for one it holds. The
// pictures are kept with ORV_E2E_SHOTS.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace windows_panels_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr float kScale = 1.6f;  // the canvas at 1024 x 768

// A click at a canvas point.
std::string click(float x, float y) {
  return "cursor " + std::to_string(static_cast<int>(x * kScale)) + " " + std::to_string(static_cast<int>(y * kScale)) +
         "\npress left\nrelease left\n";
}

// Pixels of the windows' pictures (the demo's interface art, drawn here), not the green meadow.
bool window_art(const std::uint8_t* p) { return !(p[1] > p[0] + 25 && p[1] > p[2] + 25); }

// The share of the canvas rectangle's pixels that `pick` says yes to.
template <typename Pick>
double canvas_share(const engine::ImageData& p, float x0, float y0, float x1, float y1, Pick pick) {
  int yes = 0, all = 0;
  for (int y = int(y0 * kScale); y < int(y1 * kScale); ++y)
    for (int x = int(x0 * kScale); x < int(x1 * kScale); ++x) {
      ++all;
      yes += pick(&p.pixels[(std::size_t(y) * p.width + std::size_t(x)) * 4]) ? 1 : 0;
    }
  return all ? double(yes) / all : 0.0;
}

// The picture `name`, kept aside; nothing when it was not saved.
std::optional<engine::ImageData> panel_shot(orv::e2e::ScriptedWorld& r, const std::string& name) {
  if (!orv::e2e::take_shot(r, name)) return std::nullopt;
  orv::e2e::keep_picture(r.shots / (name + ".png"), name + ".png");
  return orv::e2e::read_picture(r.shots / (name + ".png"));
}

// The character window's header subtitle (canvas x 450..640, y 28..36 beside the inventory): the
// span of its white text, 0 when none shows. "Tarnvale server 1" spans about 110 pixels, the
// class line of the test data ("()") a few.
int subtitle_span(const engine::ImageData& p) {
  int x0 = 1 << 30, x1 = -1;
  for (int y = int(28 * kScale); y < int(36 * kScale); ++y)
    for (int x = int(450 * kScale); x < int(640 * kScale) && x < int(p.width); ++x) {
      const std::uint8_t* px = &p.pixels[(std::size_t(y) * p.width + std::size_t(x)) * 4];
      if (px[0] > 170 && px[1] > 170 && px[2] > 170) x0 = std::min(x0, x), x1 = std::max(x1, x);
    }
  return x1 < 0 ? 0 : x1 - x0 + 1;
}

// Which of the subtitle's two lines the pictures showed, each on its own.
struct Subtitles {
  bool server = false, class_line = false;
  void see(const engine::ImageData& p) {
    const int span = subtitle_span(p);
    server = server || span > 80;
    class_line = class_line || (span > 0 && span < 30);
  }
};

std::vector<std::string> pelk_requests(const orv::e2e::ScriptedWorld& r) {
  return orv::e2e::recorded_game_packets(r.record, "c10881");
}

TEST(WindowsPanels, InventoryCharacterAndTheVaultsPelkBox) {
  orv::e2e::ScriptedWorld r;
  ASSERT_TRUE(orv::e2e::start_world(
      r, "windows",
      {.script = "vault_pelk.script",
       .env = {{"ORV_HOVER", "1"}, {"ORV_LOG_FILTER", "info,orv_client::windows=debug"}},
       .size = "1024x768",
       .interface_art = true}));
  std::optional<engine::ImageData> inventory, character, vault, asking, refused;
  Subtitles subtitles;
  bool talked = false;
  if (r.client.wait_line("world: loading screen lifted")) {
    std::this_thread::sleep_for(3s);  // the arrival's circles fade
    orv::e2e::send_input(r.input, "key KeyV\n");
    std::this_thread::sleep_for(1s);
    inventory = panel_shot(r, "window-inventory");
    orv::e2e::send_input(r.input, "key KeyC\n");
    std::this_thread::sleep_for(1s);
    character = panel_shot(r, "window-character");
    // The header's second line takes turns between the server line and the class line, a turn
    // of about three seconds each: pictures until both were seen, for at most 20 s.
    for (int shot = 0; shot < 40 && !(subtitles.server && subtitles.class_line); ++shot) {
      if (auto p = panel_shot(r, "window-character-" + std::to_string(shot))) subtitles.see(*p);
      std::this_thread::sleep_for(500ms);
    }
    orv::e2e::send_input(r.input, "key KeyC\n");
    // The vault keeper stands beside the hero in the middle of the screen.
    orv::e2e::send_input(r.input, click(320, 240));
    talked = r.client.wait_line("windows: vault of") && r.client.wait_line("vault: pelk 5000");
  }
  if (talked) {
    std::this_thread::sleep_for(1s);
    vault = panel_shot(r, "window-vault");
    // The vault stands left of the inventory, at x 260; its Withdraw button at (310, 391). The log
    // lines waited for only pace the input; what counts is the screen and the packets.
    orv::e2e::send_input(r.input, click(328, 405));
    r.client.wait_line("windows: Withdraw button");
    // Enter comes in a frame of its own, after the typing, as a player's would.
    orv::e2e::send_input(r.input, "type 6000\n");
    asking = panel_shot(r, "window-vault-asking");
    orv::e2e::send_input(r.input, "key Enter\n");
    r.client.wait_line("vault: withdraw of 6000 refused");
    // While the message box is up the world takes no click, even on the meadow far from the box.
    const std::size_t steps = orv::e2e::recorded_game_packets(r.record, "c107d4").size();
    orv::e2e::send_input(r.input, click(150, 250));
    std::this_thread::sleep_for(2s);
    refused = panel_shot(r, "window-vault-refused");
    EXPECT_TRUE(pelk_requests(r).empty()) << "a refused amount is never sent";
    EXPECT_EQ(orv::e2e::recorded_game_packets(r.record, "c107d4").size(), steps) << "the hero walked under the box";
    orv::e2e::send_input(r.input, "key Enter\n");  // the message box's OK
    std::this_thread::sleep_for(1s);
    orv::e2e::send_input(r.input, click(328, 405));
    orv::e2e::send_input(r.input, "type 1234\n");
    orv::e2e::send_input(r.input, "key Enter\n");
    for (int i = 0; i < 600 && pelk_requests(r).empty(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(pelk_requests(r), std::vector<std::string>{"c1088101d2040000"});
  }

  (void)orv::e2e::stop_world(r);
  ASSERT_TRUE(inventory && character && vault && asking && refused) << r.client.log;
  ASSERT_EQ(inventory->width, 1024u);

  // The inventory's column (x 450..640) is a window, not the meadow; the character window stands
  // left of it, the vault likewise.
  EXPECT_GT(canvas_share(*inventory, 455, 70, 635, 380, window_art), 0.8);
  EXPECT_LT(canvas_share(*inventory, 265, 70, 445, 380, window_art), 0.5) << "nothing left of the inventory";
  EXPECT_GT(canvas_share(*character, 265, 70, 445, 380, window_art), 0.8);
  // One place, two lines in turn: the server line and the class line each showed alone.
  EXPECT_TRUE(subtitles.server) << "no picture showed \"Tarnvale server 1\"";
  EXPECT_TRUE(subtitles.class_line) << "no picture showed the class line";
  EXPECT_GT(canvas_share(*vault, 265, 70, 445, 380, window_art), 0.8);
  // The boxes stand over the meadow left of the vault: the asking box reaches below the message
  // box's bottom (y 217), so Enter leaves a message box where the asking box's top was and the
  // meadow where its bottom was.
  const auto box_top = [](const engine::ImageData& p) { return canvas_share(p, 210, 110, 255, 200, window_art); };
  const auto box_bottom = [](const engine::ImageData& p) { return canvas_share(p, 208, 226, 232, 242, window_art); };
  EXPECT_LT(box_top(*vault), 0.3) << "no box before Withdraw";
  EXPECT_GT(box_top(*asking), 0.8) << "no pelk box";
  EXPECT_GT(box_bottom(*asking), 0.6) << "no pelk box";
  EXPECT_GT(box_top(*refused), 0.8) << "no message box";
  EXPECT_LT(box_bottom(*refused), 0.3) << "the pelk box stayed";
  fs::remove_all(r.home);
}

}  // namespace windows_panels_e2e
