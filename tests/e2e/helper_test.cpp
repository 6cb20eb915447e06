// The automatic helper on the real program against the test server's own helper. First: the HUD's play
// button asks the server to start, the helper starts only on the server's Start, walks to the scripted monster and
// swings until it falls, asks for the jewel it leaves, drinks a healing potion when life falls
// under the threshold and stops on the server's Stop. Then a click in the settings window reaches
// the server as the exact 257-byte block a second after the change; in a party with Rowan, Buff
// party switched on in the window is stored, the helper started again casts the party buff on
// him, and the server's charge for a minute is the cost the window shows; the play button shows
// its tip and the settings button closes the window. Second, in the two-panel window layout: the
// settings button opens the wide panel, a click on its stack stepper is stored on the server, its
// Start button starts the helper and the gather wave walks the hero out toward a loose group.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The settings packet of a fresh Setup with the hunting range at `hunt`, as hex.
std::string settings_hex(int hunt) {
  std::vector<int> b(257, 0);
  for (const auto& [i, v] : std::vector<std::pair<int, int>>{{1, 0x78}, {2, 0x80 | hunt}, {3, 10}, {9, 10}, {13, 5}, {15, 30},
                                                             {23, 0x64}, {24, 0x66}, {25, 0x13}, {26, 0x04}, {27, 0x80},
                                                             {29, 0x08}, {38, 2}, {39, 5}, {40, 4}, {249, 1}})
    b[i] = v;
  std::string hex = "c20105ae";
  char byte[3];
  for (int v : b) {
    std::snprintf(byte, sizeof byte, "%02x", v);
    hex += byte;
  }
  return hex;
}

// Whether the server got a settings block whose bytes at the given block offsets read as the given
// hex, waiting up to 5 s for it.
bool block_stored(orv::e2e::ScriptedWorld& w, const std::vector<std::pair<int, std::string>>& bytes) {
  const auto seen = [&] {
    for (const std::string& p : orv::e2e::recorded_game_packets(w.record, "c20105ae"))
      if (p.size() == 2 * 261 && std::all_of(bytes.begin(), bytes.end(), [&](const auto& b) {
            return p.substr(2 * (4 + b.first), b.second.size()) == b.second;
          }))
        return true;
    return false;
  };
  for (int i = 0; i < 50 && !seen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return seen();
}

// A helper button's picture: 54 x 117, three cells of 39 rows (normal, hovered, pressed) in
// shades of one colour, as an OZT (four bytes, then an uncompressed 32-bit TGA).
void write_button_art(const fs::path& file, int r, int g, int b) {
  std::vector<std::uint8_t> out(22, 0);
  out[6] = 2, out[16] = 54, out[18] = 117, out[20] = 32;
  for (int row = 116; row >= 0; --row)
    for (int x = 0; x < 54; ++x) {
      const int shade = row < 39 ? 2 : row < 78 ? 3 : 1;  // the hovered cell lighter, the pressed one darker
      out.insert(out.end(), {static_cast<std::uint8_t>(b * shade / 3), static_cast<std::uint8_t>(g * shade / 3),
                             static_cast<std::uint8_t>(r * shade / 3), 255});
    }
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

TEST(Helper, HuntsWithTheServersConsentAndStoresAWindowChange) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "helper"));
  const fs::path art = w.data / "Interface" / "MacroUI";
  write_button_art(art / "MacroUI_Setup.OZT", 90, 140, 255);
  write_button_art(art / "MacroUI_Start.OZT", 60, 220, 60);
  write_button_art(art / "MacroUI_Stop.OZT", 240, 60, 60);
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "helper_hunt.script",
                                     .env = {{"ORV_OPEN", "helper"}},
                                     .character = "Hero:0:30"}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings from the server: hunt 6 pick 8"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));

  // The play button in the HUD's corner block asks as Z does.
  orv::e2e::open_gate(w.gate, "play");
  orv::e2e::click_at(w, 180, 6);
  ASSERT_TRUE(orv::e2e::printed(w, "helper: play button"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: start asked at [128, 120]"));
  // Nothing runs before the server's answer; its Start starts the helper where the hero stands.
  ASSERT_TRUE(orv::e2e::printed(w, "helper: server says Start"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: started at [128, 120] on map 0"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: target 257 ("));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: attacking 257"));
  // The helper only set the target: the player's own systems walked and swung.
  ASSERT_TRUE(orv::e2e::printed(w, "actors: 257 dies"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: picking up 5 at [132, 120]"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: healing potion, slot 20, life 25%"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: stopped (the server)"));

  const auto packets = orv::e2e::recorded_game_packets(w.record);
  const auto has = [&](const std::string& prefix) {
    return std::any_of(packets.begin(), packets.end(), [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("c105bf5100")) << "no start request";
  EXPECT_TRUE(has("c107110101")) << "no swing at 257" << w.client.log;
  EXPECT_TRUE(has("c305220005")) << "no pick-up of the jewel";
  EXPECT_TRUE(has("c306261400")) << "no potion from slot 20";
  EXPECT_TRUE(has(settings_hex(6))) << "the start did not carry the settings";

  ASSERT_TRUE(orv::e2e::take_shot(w, "helper-classic"));
  orv::e2e::keep_picture(w.shots / "helper-classic.png", "helper-classic.png");
  // The hunting range's minus button in the window at the canvas' right edge.
  orv::e2e::send_input(w.input, "cursor 523 103\npress left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "helper: hunting range 5"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings stored a second after the last change"));
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, settings_hex(5))) << "the changed block did not reach the server";

  // Rowan beside the hero in a party of the two, the buff skill 27 learned: Buff party on the
  // window's buff tab (its first slot filled with 27) is stored with the price of one more feature.
  orv::e2e::open_gate(w.gate, "party");
  ASSERT_TRUE(orv::e2e::printed(w, "party: list 2 [Hero, Rowan]"));
  orv::e2e::click_at(w, 600, 59);
  ASSERT_TRUE(orv::e2e::printed(w, "helper: clicked Tab(2)"));
  orv::e2e::click_at(w, 478, 267);
  ASSERT_TRUE(orv::e2e::printed(w, "helper: PartyBuff on"));
  ASSERT_TRUE(orv::e2e::printed_times(w, "helper: settings stored a second after the last change", 2));
  EXPECT_TRUE(block_stored(w, {{26, "05"}, {30, "1b00"}})) << "no block with Buff party on and skill 27 in its first slot";
  ASSERT_TRUE(orv::e2e::take_shot(w, "helper-party-buff"));
  orv::e2e::keep_picture(w.shots / "helper-party-buff.png", "helper-party-buff.png");
  // Started again, the helper buffs Rowan (the AE way: the hero fights nothing) through the cast
  // flow, and the server charges for a minute what the window's first cost line shows at level
  // 30 with one feature on: "Costs 750 Pelk per minute".
  orv::e2e::open_gate(w.gate, "again");
  orv::e2e::click_at(w, 180, 6);
  ASSERT_TRUE(orv::e2e::printed_times(w, "helper: server says Start", 2));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: support 27 on 260 (life 30, AE, 1 of the party in reach)"));
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c30719001b0104")) << "no cast of 27 on Rowan";
  ASSERT_TRUE(orv::e2e::printed(w, "helper: server says Paid(750)"));
  orv::e2e::open_gate(w.gate, "charged");
  ASSERT_TRUE(orv::e2e::printed_times(w, "helper: stopped (the server)", 2));

  // The play button in the HUD's corner block shows its tip while the pointer rests on it.
  orv::e2e::send_input(w.input, "cursor 180 6\n");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: helper tip on the start/stop button"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "helper-tip"));
  orv::e2e::keep_picture(w.shots / "helper-tip.png", "helper-tip.png");
  // The settings button closes the window.
  orv::e2e::click_at(w, 162, 6);
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings button"));

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

TEST(Helper, TheWidePanelStartsAGatherWave) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "helper_wide"));
  const fs::path art = w.data / "Interface" / "MacroUI";
  write_button_art(art / "MacroUI_Setup.OZT", 90, 140, 255);
  write_button_art(art / "MacroUI_Start.OZT", 60, 220, 60);
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "helper_gather.script",
                                            .env = {{"ORV_WINDOWS", "optimized"}},
                                            .character = "Hero:0:30"}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings from the server: hunt 6 pick 8"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper_ui: the wide phone panel, x 60 to 640"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (259)"));

  // The settings button opens the window as the wide panel over the two right columns.
  orv::e2e::click_at(w, 162, 6);
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings button"));
  ASSERT_TRUE(orv::e2e::printed(w, "ui: helper spans x 60 to 640"));
  // Gather with an area skill: the stack stepper's plus, at the panel's left column.
  orv::e2e::click_at(w, 210, 184);
  ASSERT_TRUE(orv::e2e::printed(w, "helper: clicked Stack(1)"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: settings stored a second after the last change"));
  EXPECT_TRUE(block_stored(w, {{39, "06"}, {36, "40"}})) << "no block with the stack at 6 and gather on";
  ASSERT_TRUE(orv::e2e::take_shot(w, "helper-wide"));
  orv::e2e::keep_picture(w.shots / "helper-wide.png", "helper-wide.png");
  // The tabs along the top, the recovery popup inside the panel (its Back closes it) and the skill
  // picker centred on the panel (a second press on the box closes it).
  struct Step {
    int x, y;
    const char* clicked;
    std::size_t times;  // the clicks of that action so far
    const char* shot;
  };
  for (const Step& s : {Step{326, 17, "Tab(1)", 1, "helper-wide-obtaining"}, Step{499, 17, "Tab(2)", 1, "helper-wide-buff"},
                        Step{153, 17, "Tab(0)", 1, nullptr}, Step{290, 100, "Setting(0, 0)", 1, "helper-wide-popup"},
                        Step{555, 56, "Setting(0, 0)", 2, nullptr}, Step{387, 73, "Slot(0, 0)", 1, "helper-wide-picker"},
                        Step{387, 73, "Slot(0, 0)", 2, nullptr}}) {
    orv::e2e::click_at(w, s.x, s.y);
    ASSERT_TRUE(orv::e2e::printed_times(w, std::string("helper: clicked ") + s.clicked, s.times));
    if (!s.shot) continue;
    ASSERT_TRUE(orv::e2e::take_shot(w, s.shot));
    orv::e2e::keep_picture(w.shots / (std::string(s.shot) + ".png"), std::string(s.shot) + ".png");
  }

  // The panel's Start button asks the server; on its Start the wave walks out toward the group.
  orv::e2e::open_gate(w.gate, "play");
  orv::e2e::click_at(w, 137, 411);
  ASSERT_TRUE(orv::e2e::printed(w, "helper: clicked Play"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: server says Start"));
  ASSERT_TRUE(orv::e2e::printed(w, "helper: gather pull: 3 loose in the circle, 3 within 2 tiles of [134, 120], walking out from [128, 120]"));
  const auto steps = [&] {
    std::size_t n = 0;
    for (const std::string& p : orv::e2e::recorded_game_packets(w.record))
      if (p.size() >= 6 && p.substr(4, 2) == "d4") ++n;
    return n;
  };
  for (int i = 0; i < 100 && steps() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(steps(), 0u) << "the server saw no step of the walk out\n" << w.client.log;
  // The inventory takes the wide panel's place in the right column.
  orv::e2e::send_input(w.input, "key KeyV\n");
  ASSERT_TRUE(orv::e2e::printed(w, "ui: helper closes"));

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace
