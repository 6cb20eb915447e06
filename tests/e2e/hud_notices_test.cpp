// The HUD on the real program: entering the world posts the welcome notice; the bar draws the
// demo's pictures; hits on the hero float their red numbers over it (a picture before and one
// during the hits differ by red pixels); the entry notices leave the system box after 15 s; the
// system menu's Shortcuts, with no browser to open, leaves the guide's address there; the server
// closing the line posts its notice below it (the box's pixels change against the picture before)
// and brings the disconnection box, and Refresh (Enter) leads back to the server list. The system
// box's rows, the map-name box and the chat log's rows each hide the store title under them, as a
// window does (no two texts print into each other there), and a party member's ping on a spot the
// bottom bar lies over leaves its label beneath the bar.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace hud_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(HudNotices, WelcomeHitNumbersAndTheWayBackAfterTheLineDrops) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "hud", {.script = "hud_notices.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(3s);  // the hero fades in and the camera settles over it

  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-before"));

  // A notice comes, and Rowan pings a spot under the bottom bar.
  ASSERT_TRUE(orv::e2e::printed(w, "trade: titles drawn 3, 0 speaking under their title"));
  orv::e2e::open_gate(w.gate, "ping");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: notice 1 The market is open."));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: log shows 6 of its lines"));
  ASSERT_TRUE(orv::e2e::printed(w, "pings: drawing ping of Rowan at [132, 116] (slot 1)"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-labels"));
  const auto labels = orv::e2e::read_picture(w.shots / "hud-labels.png");
  ASSERT_TRUE(labels) << "a picture cannot be read";
  orv::e2e::keep_picture(w.shots / "hud-labels.png", "hud-labels.png");
  // Ivo's title box (brown, its name yellow) stands at about (185, 90)-(225, 122), under the
  // rows of the six notices: none of it shows there, not even dimmed by the rows' see-through back
  // (Bram's figure, left of it, is the 3D scene, which the rows let through).
  const auto title_pixel = [](const std::uint8_t* p) { return p[0] > p[1] + 15 && p[0] > p[2] + 30; };
  EXPECT_LT(orv::e2e::pixels_where(*labels, 150, 82, 284, 130, title_pixel), 10) << "the title shows through the notices";
  // Bram's title lies under the map-name box at about (105, 0)-(140, 22), left of its gold buttons:
  // none of its brown shows there, not even dimmed by the box's see-through back as far as
  // (98, 83, 68); Cato's lies at about (45, 325)-(85, 355) under the chat log's rows of Rowan's six
  // lines.
  const auto dimmed_title_pixel = [](const std::uint8_t* p) { return p[0] > p[1] + 8 && p[0] > p[2] + 20; };
  EXPECT_LT(orv::e2e::pixels_where(*labels, 2, 1, 130, 22, dimmed_title_pixel), 10) << "a title shows through the map-name box";
  EXPECT_LT(orv::e2e::pixels_where(*labels, 4, 300, 281, 380, title_pixel), 10) << "a title shows through the chat log";
  // Rowan's ping label, its frame in his party colour (70, 200, 255), lies behind the bar at about (320, 450).
  const auto rowan_pixel = [](const std::uint8_t* p) { return p[2] > 200 && p[1] > 150 && p[0] < 130; };
  EXPECT_LT(orv::e2e::pixels_where(*labels, 260, 430, 380, 480, rowan_pixel), 3) << "the ping's label is drawn over the bar";
  orv::e2e::open_gate(w.gate, "seen");
  // Two hits taken, so numbers are up while the picture is taken.
  ASSERT_TRUE(orv::e2e::printed_times(w, "hud: hit 512 for 987 (kind 0)", 2));
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-hits"));

  const auto before = orv::e2e::read_picture(w.shots / "hud-before.png");
  const auto during = orv::e2e::read_picture(w.shots / "hud-hits.png");
  ASSERT_TRUE(before && during) << "a picture cannot be read";
  ASSERT_EQ(before->width, during->width);
  ASSERT_EQ(before->height, during->height);
  // The hero's hit numbers are red: pixels that gained much red and stayed low in green and blue.
  const int redder = orv::e2e::count_changed_pixels(*before, *during, [](const std::uint8_t* was, const std::uint8_t* is) {
    return int(is[0]) - int(was[0]) > 60 && is[1] < 90 && is[2] < 90;
  });
  // One number of three red digits is about 40 such pixels at this size; on a fast client the
  // second number can still be waiting for its first placement when the picture is taken.
  EXPECT_GT(redder, 20) << "no red number over the hero";
  // The bar draws the demo's pictures: its left piece above the potion wells, canvas
  // (116, 432)-(121, 437), shows the body's dark brown (texels 28, 21, 14 taken as linear, drawn
  // about 94, 82, 65), not the white of a missing picture nor the world behind it.
  int body = 0;
  for (std::uint32_t y = 432; y < 437; ++y)
    for (std::uint32_t x = 116; x < 121; ++x) {
      const std::uint8_t* p = &before->pixels[(static_cast<std::size_t>(y) * before->width + x) * 4];
      body += std::abs(p[0] - 94) <= 12 && std::abs(p[1] - 82) <= 12 && std::abs(p[2] - 65) <= 12;
    }
  EXPECT_EQ(body, 25) << "the bar's left piece does not show its picture";
  orv::e2e::keep_picture(w.shots / "hud-hits.png", "hud-hits.png");
  orv::e2e::keep_picture(w.shots / "hud-before.png", "hud-before.png");

  // The entry notices expire 15 s after their push: a picture with an empty system box.
  ASSERT_TRUE(orv::e2e::printed(w, "chat: a system line expired, 0 left"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-quiet"));
  // With the notices gone, the title shows where they were.
  if (const auto quiet_title = orv::e2e::read_picture(w.shots / "hud-quiet.png"))
    EXPECT_GT(orv::e2e::pixels_where(*quiet_title, 150, 82, 284, 130, title_pixel), 100) << "no title under the system box";

  // The system menu's Shortcuts with no browser to open (none is started in these runs): the menu
  // closes and the guide's address stands in the system box, for the player to open by hand.
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: Esc opens the system menu"));
  std::this_thread::sleep_for(600ms);  // the menu's buttons are laid out
  orv::e2e::click_at(w, 320, 287);     // the sixth entry, "Shortcuts"
  ASSERT_TRUE(orv::e2e::printed(w, "guide-commands-and-keys.html (not opened)"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-shortcuts"));
  const auto quiet = orv::e2e::read_picture(w.shots / "hud-quiet.png");
  const auto shortcuts = orv::e2e::read_picture(w.shots / "hud-shortcuts.png");
  ASSERT_TRUE(quiet && shortcuts) << "a picture cannot be read";
  EXPECT_GT(orv::e2e::changed_on_canvas(*quiet, *shortcuts, 4, 82, 284, 94), 300) << "the guide's address is not in the system box";
  // The menu would change most of its 140 x 230 there; the idle hero and a busy machine's late
  // frames move a few hundred pixels.
  EXPECT_LT(orv::e2e::changed_on_canvas(*quiet, *shortcuts, 290, 130, 430, 360), 3000) << "the menu stayed open";
  orv::e2e::keep_picture(w.shots / "hud-shortcuts.png", "hud-shortcuts.png");

  // The server closes the line: the notice with the reason, the box, and Refresh leads back.
  orv::e2e::open_gate(w.gate, "drop");
  ASSERT_TRUE(orv::e2e::printed(w, "hud: connection lost ("));  // read in the frame that posts the notice
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-notice"));
  const auto noticed = orv::e2e::read_picture(w.shots / "hud-notice.png");
  ASSERT_TRUE(noticed) << "a picture cannot be read";
  ASSERT_EQ(shortcuts->width, noticed->width);
  ASSERT_EQ(shortcuts->height, noticed->height);
  // Below the guide's address (one or two rows).
  EXPECT_GT(orv::e2e::changed_on_canvas(*shortcuts, *noticed, 4, 94, 284, 118), 300) << "the notice is not drawn in the system box";
  orv::e2e::keep_picture(w.shots / "hud-notice.png", "hud-notice.png");
  ASSERT_TRUE(orv::e2e::printed(w, "disconnect box up"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "hud-box"));
  const auto boxed = orv::e2e::read_picture(w.shots / "hud-box.png");
  ASSERT_TRUE(boxed) << "a picture cannot be read";
  const int changed = orv::e2e::count_changed_pixels(*during, *boxed, [](const std::uint8_t* was, const std::uint8_t* is) {
    return std::abs(int(is[0]) - int(was[0])) + std::abs(int(is[1]) - int(was[1])) + std::abs(int(is[2]) - int(was[2])) > 90;
  });
  EXPECT_GT(changed, 2000) << "the box does not show";
  orv::e2e::keep_picture(w.shots / "hud-box.png", "hud-box.png");
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "hud: reconnecting to the login screen"));
  ASSERT_TRUE(orv::e2e::printed(w, "login: back to the server list"));

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace hud_e2e
