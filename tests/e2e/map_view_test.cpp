// The full map and the party's pings on the real program: Tab opens the map with the NPC and gate
// marks the web front serves, their icons, the frame and the hero's place, and asks for the party list while open; a
// Ctrl+click on it pings, and the ping leaves as a party chat line; an Alt+click on the ground
// pings too; Rowan's ping arrives as his chat line and shows on the ground, his far pin as an
// arrow at the screen's edge.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

namespace map_view_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels close to a colour.
int pixels_near(const engine::ImageData& image, int r, int g, int b, int x0, int y0, int x1, int y1, int tolerance = 40) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
      n += std::abs(image.pixels[at] - r) < tolerance && std::abs(image.pixels[at + 1] - g) < tolerance &&
           std::abs(image.pixels[at + 2] - b) < tolerance;
    }
  return n;
}

TEST(MapView, TheMapShowsTheServedMarksAndThePartysPingsTravel) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "map_view", {.script = "map_view.script", .front = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "party: list 2 [Hero, Rowan]"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "map-before"));

  orv::e2e::send_input(w.input, "cursor 500 300\nkey Tab\n");
  ASSERT_TRUE(orv::e2e::printed(w, "mapview: map drawn over the windows"));
  ASSERT_TRUE(orv::e2e::printed(w, "mapview: 2 NPC marks from the server, 1 warp marks (map 0)"));
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c10342")) << "the party list asked for while the map is open";
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "map-open"));

  // Ctrl+click on the map: a ping, sent to the party as its chat line.
  orv::e2e::send_input(w.input, "press ControlLeft\n");
  std::this_thread::sleep_for(200ms);
  orv::e2e::click_at(w, 400, 200);
  orv::e2e::send_input(w.input, "release ControlLeft\n");
  ASSERT_TRUE(orv::e2e::printed(w, "pings: sent [ping:0:"));
  std::smatch sent;
  const std::string log = w.client.log;
  ASSERT_TRUE(std::regex_search(log, sent, std::regex(R"(pings: sent (\[ping:0:\d+:\d+\]))")));
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "~" + sent[1].str())));
  orv::e2e::send_input(w.input, "key Tab\n");
  std::this_thread::sleep_for(2500ms);  // past the hero's one line a second and the map's close

  // Alt+click on the ground: a ping on the tile under the pointer, shown on the ground and told
  // to the party; the hero does not walk there.
  orv::e2e::send_input(w.input, "press AltLeft\n");
  std::this_thread::sleep_for(200ms);
  orv::e2e::click_at(w, 330, 300);
  orv::e2e::send_input(w.input, "release AltLeft\n");
  ASSERT_TRUE(orv::e2e::printed(w, "pings: alt+click on the ground at ["));
  ASSERT_TRUE(orv::e2e::printed(w, "pings: drawing ping of Hero at"));
  std::smatch alt;
  const std::string alt_log = w.client.log;
  ASSERT_TRUE(std::regex_search(alt_log, alt, std::regex(R"(pings: alt\+click on the ground at \[(\d+), (\d+)\])")));
  EXPECT_TRUE(orv::e2e::wait_recorded(
      w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "~[ping:0:" + alt[1].str() + ":" + alt[2].str() + "]")));
  EXPECT_TRUE(orv::e2e::printed(w, "player: alt held: the ground click does not walk"));
  std::this_thread::sleep_for(1200ms);  // past the hero's one line a second

  orv::e2e::open_gate(w.gate, "ping");
  ASSERT_TRUE(orv::e2e::printed(w, "pings: received [ping:0:129:119] from Rowan"));
  ASSERT_TRUE(orv::e2e::printed(w, "pings: drawing ping of Rowan at [129, 119] (slot 1)"));
  ASSERT_TRUE(orv::e2e::printed(w, "pings: arrow to Rowan's marker at 180,120 drawn at"));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "ping-ground"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));

  const auto before = orv::e2e::read_picture(w.shots / "map-before.png");
  const auto open = orv::e2e::read_picture(w.shots / "map-open.png");
  const auto ping = orv::e2e::read_picture(w.shots / "ping-ground.png");
  ASSERT_TRUE(before && open && ping);
  orv::e2e::keep_picture(w.shots / "map-open.png", "map-view.png");
  orv::e2e::keep_picture(w.shots / "ping-ground.png", "ping-ground.png");
  // The map covers the game view.
  EXPECT_GT(orv::e2e::changed_pixels(*before, *open, 0, 0, 640, 430), 640 * 430 / 2);
  // The legend names the party in their colours: Rowan's swatch and name in the second colour.
  EXPECT_GT(pixels_near(*open, 0x46, 0xC8, 0xFF, 12, 12, 148, 40), 40);
  // The fixture's icons right of the legend (their texels shown as the interface shows its art):
  // the served NPCs (green discs), the gate (a larger violet disc), the hero standing on the
  // middle of the map (red), Rowan beside him (light blue); the frame's gold line along the top.
  EXPECT_GT(pixels_near(*open, 160, 244, 182, 150, 0, 640, 430, 30), 80) << "the two NPC icons";
  EXPECT_GT(pixels_near(*open, 229, 175, 255, 150, 0, 640, 430, 30), 150) << "the gate icon";
  EXPECT_GT(pixels_near(*open, 255, 152, 133, 313, 227, 328, 241, 30), 30) << "the hero at the middle";
  EXPECT_GT(pixels_near(*open, 143, 229, 255, 150, 150, 640, 430, 30), 30) << "Rowan's icon";
  EXPECT_GT(pixels_near(*open, 196, 158, 84, 40, 0, 600, 3, 30), 600) << "the frame";
  // Rowan's ping glows in his colour on the ground, and the world changed where it lies.
  EXPECT_GT(orv::e2e::changed_pixels(*before, *ping, 0, 0, 640, 430), 500);
  fs::remove_all(w.home);
}

}  // namespace map_view_e2e
