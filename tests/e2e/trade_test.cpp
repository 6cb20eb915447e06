// A trade with another player on the real program: the server's script plays Ivo, who asks to
// trade; the player says yes with Enter, carries the sword from the bag into his trade box by two
// clicks, offers 500 pelk through the number box, and accepts. The packets the server receives,
// the ledger's account of both boxes and the bag after the trade are checked, and the trade
// window is pictured, drawn with the demo's interface pictures. Then, in the two-panel window
// layout, the request is said yes to by a click on the question's button, the trade is drawn as a
// panel in the slot that shows its grids, with Ivo's shield in his box, and its accept button ends
// the trade. That world has no interface art: every button clicked is its plain labelled box.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace trade_e2e {

using namespace std::chrono_literals;

// The 640 x 480 window with the inventory open: the trade window's column starts at x 260, its
// own box (grid 1) at (276, 274); the bag's slot 12 at (465, 200); the Pelk button at (364, 390),
// the accept button at (404, 390).
struct Point {
  int x, y;
};
constexpr Point kSwordCell{475, 210}, kOurBoxCell{286, 284}, kPelkButton{382, 404}, kAcceptButton{422, 404};

void click(orv::e2e::ScriptedWorld& w, Point p) { orv::e2e::click_at(w, p.x, p.y); }

// The relative light of a drawn pixel (its sRGB channels made linear, weighted as the eye sees them).
double light(const std::uint8_t* p) {
  const auto linear = [](std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// How far "Take care!" (red, from (280, 185), blinking) stands out from the window's back beside
// it, (263, 186)-(277, 196): the contrast of its brightest red letter pixel against the back's
// middle light; 0 when no red letter is drawn.
double warning_contrast(const engine::ImageData& shot) {
  std::vector<double> back;
  for (std::uint32_t y = 186; y < 196; ++y)
    for (std::uint32_t x = 263; x < 277; ++x) back.push_back(light(&shot.pixels[(y * shot.width + x) * 4]));
  std::nth_element(back.begin(), back.begin() + back.size() / 2, back.end());
  double letter = -1.0;
  for (std::uint32_t y = 184; y < 198; ++y)
    for (std::uint32_t x = 278; x < 330; ++x) {
      const std::uint8_t* p = &shot.pixels[(y * shot.width + x) * 4];
      if (p[0] > p[1] + 60 && p[0] > p[2] + 60) letter = std::max(letter, light(p));
    }
  return letter < 0.0 ? 0.0 : (letter + 0.05) / (back[back.size() / 2] + 0.05);
}

TEST(Trade, AnItemAndPelkTradedWithAnotherPlayer) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "trade"));
  ASSERT_TRUE(orv::e2e::write_demo_game_texts(w.data));
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "trade_with_player.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: 12:"));
  orv::e2e::send_input(w.input, "key KeyV\n");
  orv::e2e::open_gate(w.gate, "ask");
  ASSERT_TRUE(orv::e2e::printed(w, "trade: request from Ivo"));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1043701")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: open with Ivo level 120"));
  ASSERT_TRUE(orv::e2e::printed(w, "trade: their pelk 250"));

  click(w, kSwordCell);
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 12"));
  click(w, kOurBoxCell);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c30724000c0100")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "into cell 0, from bag slot 12"));

  click(w, kPelkButton);
  ASSERT_TRUE(orv::e2e::printed(w, "trade: box 0"));
  orv::e2e::send_input(w.input, "type 500\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1083a00f4010000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: my pelk 500"));
  orv::e2e::send_input(w.input, "cursor 100 100\n");
  ASSERT_TRUE(orv::e2e::take_shot(w, "trade-window"));
  orv::e2e::keep_picture(w.shots / "trade-window.png", "trade-window.png");
  // The warning blinks (its letters between a third and all of their colour): pictures over a few
  // blinks, until one shows it at its full colour.
  double contrast = 0.0;
  orv::e2e::picture_until(
      w, "trade-warning",
      [&](const engine::ImageData& shot) {
        contrast = std::max(contrast, warning_contrast(shot));
        return contrast >= 2.4;
      },
      std::chrono::seconds(8));
  EXPECT_GE(contrast, 2.4) << "\"Take care!\" does not read on the trade window's back";

  click(w, kAcceptButton);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1043c01")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: result 1 (done)"));
  ASSERT_TRUE(orv::e2e::printed(w, "trade: gave "));
  ASSERT_TRUE(orv::e2e::printed(w, "trade: got "));
  ASSERT_TRUE(orv::e2e::printed(w, "trade: settled (the server ended it): 0 items back, 0 missing"));
  EXPECT_NE(w.client.log.find("trade: done 1 (gave 500 pelk, got 250)"), std::string::npos) << w.client.log;
  // One accept, one offer, one answer to the request: nothing sent twice.
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c1043c").size(), 1u);
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c1083a").size(), 1u);
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c1033d").empty()) << "no cancel";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

TEST(Trade, TheTwoPanelLayoutDrawsTheTradeAsAPanel) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "trade_panel", {.script = "trade_with_player.script", .env = {{"ORV_WINDOWS", "optimized"}}}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: 12:"));
  orv::e2e::open_gate(w.gate, "ask");
  ASSERT_TRUE(orv::e2e::printed(w, "trade: request from Ivo"));
  // This world has no interface art: the question's OK button is its stand-in box, (235, 167) to
  // (289, 197), and a click on it says yes as the picture would. The pointer rests on it first, so
  // the box is drawn and laid out before the press.
  orv::e2e::send_input(w.input, "cursor 262 182\n");
  std::this_thread::sleep_for(1s);
  orv::e2e::click_at(w, 262, 182);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1043701")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: open with Ivo level 120"));
  ASSERT_TRUE(orv::e2e::printed(w, "trade: their pelk 250"));
  // Slot 0 of a 640-wide canvas (x 60 to 348) shows the trade's grids, at cells of 29.
  ASSERT_TRUE(orv::e2e::printed(w, "trade: trade drawn as a panel at (60, 0)-(348, 429), cell 29"));
  ASSERT_TRUE(orv::e2e::printed(w, "windows: optimized panels"));
  orv::e2e::send_input(w.input, "cursor 600 300\n");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "trade-panel"));
  orv::e2e::keep_picture(w.shots / "trade-panel.png", "trade-panel.png");
  // The accept button of the panel's row, 10 units in from the slot's right edge.
  orv::e2e::click_at(w, 317, 410);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1043c01")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: result 1 (done)"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace trade_e2e
