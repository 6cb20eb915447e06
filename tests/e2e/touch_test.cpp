// The touch controls on the real program in the phone layout (ORV_PHONE): fingers come through the
// engine's input file as touch messages and leave as the mouse presses and keys the rest of the
// client reads. The round buttons come up with the first touch; the Attack button swings at the
// nearest monster (its attack packet reaches the server), a tap on a quick slot casts its skill
// on it and a drag from a slot aims its skill and casts it (the cast packets), a tap on open ground walks the hero
// there (its step packets), and the Names button taps the item-names key. An NPC nearer to the hero
// than the monster is never the target. A finger held on another player opens the player menu
// over his head, whose store row (his personal store is open) asks to browse it and whose Trade
// row, once the store closed, sends the trade request.
// The pictures show the aim's marks on the ground, the stick, the ping pin, the bar tab turning
// its arrow once the touch bar is away on a low screen, and the upright view's head bars.
#include "scripted_world.hpp"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace touch_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits until more than `after` recorded packets start with the prefix.
bool wait_packet(orv::e2e::ScriptedWorld& w, const std::string& prefix, std::size_t after = 0) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (orv::e2e::recorded_game_packets(w.record, prefix).size() <= after && std::chrono::steady_clock::now() < deadline)
    w.client.wait_line("\x01never", 1s);  // keeps reading the client's output meanwhile
  return orv::e2e::recorded_game_packets(w.record, prefix).size() > after;
}

TEST(Touch, PlayerMenuQuickSlotsAttackWalkAndNames) {
  orv::e2e::ScriptedWorld w;
  // The lock mark's fade is compared in the scene's pixels: full rate and resolution.
  ASSERT_TRUE(orv::e2e::start_world(
      w, "touch", {.script = "touch.script", .env = {{"ORV_PHONE", "1"}, {"ORV_FPS_CAP", "60"}, {"ORV_SCALE", "100"}}}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "world: loading screen lifted"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 1 (257)"));
  ASSERT_TRUE(orv::e2e::printed(w, "actors: monster 240 (263)")) << "the NPC beside the hero";
  std::this_thread::sleep_for(2s);  // the camera stands over the hero

  const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  // The potion buttons' glyphs.
  const auto potion_red = [](const std::uint8_t* p) { return p[0] > 170 && p[1] < 80 && p[2] < 80; };
  const auto potion_blue = [](const std::uint8_t* p) { return p[2] > 170 && p[0] < 100 && p[1] < 150; };
  // The pixels of a picture's rectangle [x0, x1) x [y0, y1) that pass a test.
  const auto count_in = [](const engine::ImageData& pic, glm::ivec2 lo, glm::ivec2 hi, auto&& wanted) {
    int n = 0;
    for (int y = std::max(lo.y, 0); y < std::min(hi.y, static_cast<int>(pic.height)); ++y)
      for (int x = std::max(lo.x, 0); x < std::min(hi.x, static_cast<int>(pic.width)); ++x)
        n += wanted(&pic.pixels[(static_cast<std::size_t>(y) * pic.width + x) * 4]);
    return n;
  };
  const auto count = [&](const engine::ImageData& pic, glm::ivec2 c, int half, auto&& wanted) {
    return count_in(pic, c - half, c + half, wanted);
  };
  std::smatch m;
  // A finger held on Ivo opens the player menu beside him. His personal store is open: its row
  // leads and asks to browse it (C3 10 3F 05 and his index 260, high byte first), and the server
  // closes the store then; held again, the menu's first row is Trade, which asks him to trade
  // (C3 05 36 01 04).
  const std::regex ivo(R"(touch: player 260 in view at (\d+),(\d+))");
  // Seen once the loading screen has gone (under it the touch controls stand still).
  ASSERT_TRUE(orv::e2e::printed(w, "touch: player 260 in view at")) << w.client.log;
  ASSERT_TRUE(std::regex_search(w.client.log, m, ivo)) << w.client.log;
  const int ivo_x = std::stoi(m[1]), ivo_y = std::stoi(m[2]) - 30;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: titles drawn 1,")) << w.client.log;
  const auto held_menu = [&](int finger, int times, const std::string& rows) {
    orv::e2e::send_input(w.input, "touch down " + std::to_string(finger) + " " + at(ivo_x, ivo_y) + "\n");
    EXPECT_TRUE(orv::e2e::printed_times(w, "touch: held on player 260, menu", times)) << w.client.log;
    EXPECT_TRUE(orv::e2e::printed_times(w, "touch: menu for player 260", times));
    orv::e2e::send_input(w.input, "touch up " + std::to_string(finger) + " " + at(ivo_x, ivo_y) + "\n");
    const std::string log = w.client.log;  // the match must not point into a log that grows
    std::smatch menu;
    const bool found = std::regex_search(log, menu, std::regex("touch: menu for player 260 at (\\d+),(\\d+), rows \\[" + rows));
    EXPECT_TRUE(found) << log;
    return found ? glm::ivec2(std::stoi(menu[1]), std::stoi(menu[2])) : glm::ivec2(-1);
  };
  const glm::ivec2 store_menu = held_menu(7, 1, "1,0,");
  ASSERT_GE(store_menu.x, 0);
  // The menu stands right of Ivo, centred on the point over his feet up his figure: higher on the
  // screen than his feet.
  EXPECT_NEAR(store_menu.x - 36, ivo_x, 12) << "beside him";
  EXPECT_LT(store_menu.y + (34 * 8 + 22) / 2, ivo_y + 30 - 15) << "over his feet at " << ivo_x << "," << ivo_y + 30;
  const int menu_x = store_menu.x;  // where the menu's picture shows it
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "shot touch-menu\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-menu.png saved"));
  orv::e2e::keep_picture(w.shots / "touch-menu.png", "touch-menu.png");
  const std::string store_row = at(store_menu.x + 75, store_menu.y + 22 + 17);
  const std::size_t before_pick = w.client.log.size();
  orv::e2e::send_input(w.input, "touch down 8 " + store_row + "\ntouch up 8 " + store_row + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: menu picks command 1 on player 260")) << w.client.log;
  EXPECT_TRUE(wait_packet(w, "c3103f050104")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: titles drawn 0,")) << w.client.log;
  // The row's press is the interface's: the world under the closed menu takes no click, nor its
  // deferred tap (0.3 s).
  w.client.wait_line("\x01never", 1s);
  EXPECT_EQ(w.client.log.find("player: click at screen", before_pick), std::string::npos) << w.client.log.substr(before_pick);
  const glm::ivec2 trade_menu = held_menu(18, 2, "0,");
  ASSERT_GE(trade_menu.x, 0);
  const std::string trade_row = at(trade_menu.x + 75, trade_menu.y + 22 + 17);
  orv::e2e::send_input(w.input, "touch down 19 " + trade_row + "\ntouch up 19 " + trade_row + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: menu picks command 0 on player 260")) << w.client.log;
  EXPECT_TRUE(wait_packet(w, "c305360104")) << w.client.log;

  // The first touch brought the round buttons.
  ASSERT_TRUE(orv::e2e::printed(w, "touch: 11 round buttons"));
  const std::regex placed(
      R"(touch: 11 round buttons, attack at (\d+),(\d+), slot 1 at (\d+),(\d+), slot 2 at (\d+),(\d+), names at (\d+),(\d+), target at (\d+),(\d+), ping at (\d+),(\d+))");
  ASSERT_TRUE(std::regex_search(w.client.log, m, placed)) << w.client.log;
  const std::string attack = std::string(m[1]) + " " + std::string(m[2]);
  const std::string slot = std::string(m[3]) + " " + std::string(m[4]);
  const int slot2_x = std::stoi(m[5]), slot2_y = std::stoi(m[6]);
  const std::string names = std::string(m[7]) + " " + std::string(m[8]);
  const int target_x = std::stoi(m[9]), target_y = std::stoi(m[10]);
  const std::string ping = std::string(m[11]) + " " + std::string(m[12]);
  const int ping_x = std::stoi(m[11]), ping_y = std::stoi(m[12]);

  // A tap on the first quick slot casts its skill (1) on the monster: C3 07 19, skill, target.
  orv::e2e::send_input(w.input, "touch down 5 " + slot + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: cluster slot 1"));
  orv::e2e::send_input(w.input, "touch up 5 " + slot + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: slot 1 casts skill 1 (Foe) at 257")) << w.client.log;
  EXPECT_TRUE(wait_packet(w, "c3071900010101")) << w.client.log;
  // While skill 1 waits out its cooldown, slot 1 dragged to the left aims it where no cast can
  // follow (a cast fades the marks): a picture shows the aim's marks on the ground.
  {
    const std::regex slot1_at(R"(slot 1 at (\d+),(\d+))");
    std::smatch s1;
    const std::string log = w.client.log;
    ASSERT_TRUE(std::regex_search(log, s1, slot1_at)) << log;
    const int slot1_x = std::stoi(s1[1]), slot1_y = std::stoi(s1[2]);
    // No wait between the steps: the cooldown runs 3 s.
    orv::e2e::send_input(w.input, "touch down 21 " + at(slot1_x, slot1_y) + "\ntouch move 21 " + at(slot1_x - 20, slot1_y) +
                                      "\ntouch move 21 " + at(slot1_x - 60, slot1_y + 5) + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "aim: marks at")) << w.client.log;
    orv::e2e::send_input(w.input, "shot touch-aim\n");
    ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-aim.png saved"));
    orv::e2e::keep_picture(w.shots / "touch-aim.png", "touch-aim.png");
    orv::e2e::send_input(w.input, "touch up 21 " + at(slot1_x - 60, slot1_y + 5) + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: skill aim stopped")) << w.client.log;
  }
  {
    // The marks' translucent gold lies on the grass west of the hero (the window's middle), left
    // of where the player menu stood in the menu's picture: against that picture, with the camera
    // unmoved, the ground there is redder, and the ground beside it much less.
    const auto aimed = orv::e2e::read_picture(w.shots / "touch-aim.png");
    const auto plain = orv::e2e::read_picture(w.shots / "touch-menu.png");
    ASSERT_TRUE(aimed && plain);
    const glm::ivec2 mid{static_cast<int>(aimed->width) / 2, static_cast<int>(aimed->height) / 2};
    const auto redder = [&](glm::ivec2 lo, glm::ivec2 hi) {
      const auto red_minus_green = [&](const engine::ImageData& pic) {
        long sum = 0, n = 0;
        count_in(pic, lo, hi, [&](const std::uint8_t* p) { return sum += p[0] - p[1], ++n, true; });
        return n ? static_cast<double>(sum) / static_cast<double>(n) : 0.0;
      };
      return red_minus_green(*aimed) - red_minus_green(*plain);
    };
    const int right = std::min(mid.x - 95, menu_x - 3);
    const double on = redder({mid.x - 155, mid.y - 10}, {right, mid.y + 16});
    const double off = redder({mid.x - 155, mid.y + 22}, {right, mid.y + 50});
    EXPECT_GT(on, 4.0) << "the aim's marks on the ground west of the hero";
    EXPECT_GT(on, 3.0 * std::abs(off)) << "the ground beside them much less so: " << off;
  }

  // Slot 2 dragged to the right (the monster stands east of the hero, right on screen) aims its
  // skill (3): the skills' aim picks the monster and casts it there.
  orv::e2e::send_input(w.input, "touch down 6 " + at(slot2_x, slot2_y) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: cluster slot 2"));
  orv::e2e::send_input(w.input, "touch move 6 " + at(slot2_x + 20, slot2_y) + "\ntouch move 6 " + at(slot2_x + 60, slot2_y + 5) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "skills: touch aim picks monster 257")) << w.client.log;
  orv::e2e::send_input(w.input, "touch up 6 " + at(slot2_x + 60, slot2_y + 5) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: skill aim stopped")) << w.client.log;
  EXPECT_TRUE(wait_packet(w, "c3071900030101")) << w.client.log;

  // The empty third slot opens the skill list for it; slot 1's skill dragged onto slot 2 swaps
  // them, and a tap on slot 1 now casts skill 3 (one more C3 07 19 of skill 3 on 257).
  {
    const std::regex slot3(R"(slot 3 at (\d+),(\d+))");
    std::smatch s3;
    ASSERT_TRUE(std::regex_search(w.client.log, s3, slot3)) << w.client.log;
    const std::string third = std::string(s3[1]) + " " + std::string(s3[2]);
    const auto casts_of_3 = [&] { return orv::e2e::recorded_game_packets(w.record, "c3071900030101").size(); };
    const std::size_t before = casts_of_3();
    orv::e2e::send_input(w.input, "touch down 11 " + third + "\ntouch up 11 " + third + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: skill list open for slot 3")) << w.client.log;
    orv::e2e::send_input(w.input, "touch down 12 " + slot + "\ntouch move 12 " + at(slot2_x, slot2_y) + "\ntouch up 12 " +
                                      at(slot2_x, slot2_y) + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: slot 1 drag let go: Swap(0, 1)")) << w.client.log;
    orv::e2e::send_input(w.input, "touch down 13 " + slot + "\ntouch up 13 " + slot + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: slot 1 casts skill 3")) << w.client.log;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (casts_of_3() <= before && std::chrono::steady_clock::now() < deadline) w.client.wait_line("\x01never", 1s);
    EXPECT_GT(casts_of_3(), before) << w.client.log;
    // The list opened for the empty slot again shuts with a tap on Ivo, which selects him: the
    // cursor follows him until 8 s are up.
    orv::e2e::send_input(w.input, "touch down 14 " + third + "\ntouch up 14 " + third + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: slot 3 is empty, the skill list opens for it"));
    orv::e2e::send_input(w.input, "touch down 15 " + at(ivo_x, ivo_y) + "\ntouch up 15 " + at(ivo_x, ivo_y) + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: skill list closed")) << w.client.log;
    ASSERT_TRUE(orv::e2e::printed(w, "touch: selected player 260")) << w.client.log;
    // With no finger down the follow lasts its full 8 s (a player out of view ends it sooner).
    ASSERT_TRUE(orv::e2e::printed(w, "touch: player 260 no longer followed after", 20s)) << w.client.log;
    std::smatch followed;
    const std::string log = w.client.log;  // the match must not point into a log that grows
    ASSERT_TRUE(std::regex_search(log, followed, std::regex(R"(no longer followed after (\d+\.\d) s)")));
    // The follow ends in the first frame past 8 s; a slow frame makes it a little later.
    EXPECT_GE(std::stod(followed[1].str()), 8.0) << log;
    EXPECT_LT(std::stod(followed[1].str()), 9.5) << log;
  }

  // A tap on Attack with the NPC a tile away and the monster three: the swing goes for the monster
  // (C1 07 11 on 257), never the NPC.
  const auto attacks = [&] { return orv::e2e::recorded_game_packets(w.record, "c107110101").size(); };
  orv::e2e::send_input(w.input, "touch down 22 " + attack + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: attack button, swing on 257")) << w.client.log;
  EXPECT_TRUE(wait_packet(w, "c107110101")) << w.client.log;
  orv::e2e::send_input(w.input, "touch up 22 " + attack + "\n");
  EXPECT_EQ(w.client.log.find("swing on 263"), std::string::npos);
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c107110107").empty()) << "no attack on the NPC";

  // A flick from the Target button toward the monster (east, right on screen) locks it; the swing
  // below goes for the locked monster, and a tap on Target lets the lock go.
  orv::e2e::send_input(w.input, "touch down 9 " + at(target_x, target_y) + "\n");
  orv::e2e::send_input(w.input, "touch move 9 " + at(target_x + 20, target_y + 1) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: Target flicked toward 257")) << w.client.log;
  // The pulled press draws the small aim wheel on the Target button, its gold knob under the finger.
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "shot touch-press\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-press.png saved"));
  orv::e2e::keep_picture(w.shots / "touch-press.png", "touch-press.png");
  orv::e2e::send_input(w.input, "touch up 9 " + at(target_x + 20, target_y + 1) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: target locked on monster 257")) << w.client.log;

  // Attack: the swing goes for the monster; the hero walks into reach and strikes (C1 07 11 on 257).
  const std::size_t unlocked_attacks = attacks();
  orv::e2e::send_input(w.input, "touch down 2 " + attack + "\n");
  ASSERT_TRUE(orv::e2e::printed_times(w, "touch: attack button, swing on 257", 2)) << w.client.log;
  EXPECT_TRUE(wait_packet(w, "c107110101", unlocked_attacks)) << w.client.log;
  orv::e2e::send_input(w.input, "touch up 2 " + attack + "\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "shot touch-hud\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-hud.png saved"));
  orv::e2e::keep_picture(w.shots / "touch-hud.png", "touch-hud.png");
  {
    // The phone's Esc key is its round face with the menu icon: three light bars one over another.
    const std::regex esc_at(R"(phone: Esc key at (\d+),(\d+))");
    const std::string log = w.client.log;
    std::string last;
    for (std::sregex_iterator it(log.begin(), log.end(), esc_at), end; it != end; ++it) last = it->str();
    std::smatch e;
    ASSERT_TRUE(std::regex_search(last, e, esc_at)) << log;
    const auto hud = orv::e2e::read_picture(w.shots / "touch-hud.png");
    ASSERT_TRUE(hud);
    const int ex = std::stoi(e[1]), ey = std::stoi(e[2]);
    const auto light = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 180 && p[2] > 110 && p[2] < p[0] - 40; };
    int bars = 0;
    bool in_bar = false;
    for (int y = ey - 11; y < ey + 11; ++y) {
      const bool lit = count_in(*hud, {ex - 6, y}, {ex + 6, y + 1}, light) >= 10;
      bars += lit && !in_bar;
      in_bar = lit;
    }
    EXPECT_EQ(bars, 3) << "the menu icon on the Esc key at " << ex << "," << ey;
    const auto dark = [](const std::uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
    EXPECT_GT(count_in(*hud, {ex - 14, ey - 14}, {ex + 14, ey - 8}, dark), 60) << "the key's dark face above the icon";
    // While the bottom bar stands, its potion keys serve: no potion button over it at the lower left.
    EXPECT_LT(count_in(*hud, {40, 320}, {200, 425}, potion_red), 5);
    EXPECT_LT(count_in(*hud, {40, 320}, {200, 425}, potion_blue), 5);
  }
  orv::e2e::send_input(w.input, "touch down 9 " + at(target_x, target_y) + "\ntouch up 9 " + at(target_x, target_y) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: target lock let go")) << w.client.log;
  // The gold lock mark lay on the ground under the locked monster and fades once the lock goes.
  std::this_thread::sleep_for(400ms);
  orv::e2e::send_input(w.input, "shot touch-unlocked\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-unlocked.png saved"));
  {
    const auto locked = orv::e2e::read_picture(w.shots / "touch-hud.png");
    const auto unlocked = orv::e2e::read_picture(w.shots / "touch-unlocked.png");
    ASSERT_TRUE(locked && unlocked);
    const auto gold = [](const std::uint8_t* p) { return p[0] > 190 && p[1] > 140 && p[1] < 235 && p[2] < 140 && p[0] > p[2] + 90; };
    const int gone = orv::e2e::count_changed_pixels(*locked, *unlocked, [&](const std::uint8_t* before, const std::uint8_t* after) {
      return gold(before) && !gold(after);
    });
    EXPECT_GT(gone, 40) << "gold pixels of the lock mark";
    // Round the finger of the Target press: the knob's gold, which the later picture lacks.
    const auto pressed = orv::e2e::read_picture(w.shots / "touch-press.png");
    ASSERT_TRUE(pressed);
    const auto knob_gold = [&](const engine::ImageData& pic) {
      int n = 0;
      for (int y = target_y + 1 - 5; y < target_y + 1 + 5; ++y)
        for (int x = target_x + 20 - 5; x < target_x + 20 + 5; ++x)
          if (x >= 0 && y >= 0 && x < static_cast<int>(pic.width) && y < static_cast<int>(pic.height))
            n += gold(&pic.pixels[(static_cast<std::size_t>(y) * pic.width + x) * 4]);
      return n;
    };
    EXPECT_GT(knob_gold(*pressed) - knob_gold(*locked), 40) << "the knob of the pulled Target press";
  }

  // A tap on open ground: one left press and release, and the hero walks there.
  const std::size_t before = w.client.log.size();
  orv::e2e::send_input(w.input, "touch down 3 220 110\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: finger 3 at 220,110"));
  orv::e2e::send_input(w.input, "touch up 3 220 110\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: click at screen 220,110")) << w.client.log;
  const std::regex walk_line(R"(player: walk to \((\d+), (\d+)\) from \((\d+), (\d+)\), path (\d+))");
  std::string after;
  for (int i = 0; i < 30 && !std::regex_search(after = w.client.log.substr(before), m, walk_line); ++i)
    w.client.wait_line("\x01never", 1s);
  ASSERT_TRUE(std::regex_search(after, m, walk_line)) << after;
  EXPECT_GE(std::stoi(m[5]), 3) << after;
  // The walk's step packets (C1 .. D4) leave for the server from the tile it started on.
  char from[16];
  std::snprintf(from, sizeof from, "d4%02x%02x", std::stoi(m[3]), std::stoi(m[4]));
  const auto stepped = [&] {
    for (const std::string& p : orv::e2e::recorded_game_packets(w.record, "c1"))
      if (p.size() >= 10 && p.substr(4, 6) == from) return true;
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!stepped() && std::chrono::steady_clock::now() < deadline) w.client.wait_line("\x01never", 1s);
  EXPECT_TRUE(stepped()) << w.client.log;

  // A tap on Ping marks the hero's tile, which the pings take as our own mark.
  orv::e2e::send_input(w.input, "touch down 10 " + ping + "\ntouch up 10 " + ping + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: ping at the hero, tile (")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "pings: placed")) << w.client.log;

  // Names: the item-names key.
  orv::e2e::send_input(w.input, "touch down 4 " + names + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: item names"));
  orv::e2e::send_input(w.input, "touch up 4 " + names + "\n");

  // A tap on Target without a lock switches to PvP, where the target rule takes no monster, and the
  // next tap back to PvE.
  orv::e2e::send_input(w.input, "touch down 16 " + at(target_x, target_y) + "\ntouch up 16 " + at(target_x, target_y) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: PvP: players only, no monster is a target")) << w.client.log;
  orv::e2e::send_input(w.input, "touch down 17 " + at(target_x, target_y) + "\ntouch up 17 " + at(target_x, target_y) + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: PvE: monsters again")) << w.client.log;
  // A finger dragged on open ground steers with the stick: its dark knob sits on the ring's edge
  // toward the finger. A drag from Ping carries the pin above the finger.
  // Up right, away from the players (the hero walked north-west of them) and the buttons.
  orv::e2e::send_input(w.input, "touch down 12 560 60\ntouch move 12 580 60\ntouch move 12 640 60\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: stick, pulled")) << w.client.log;
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "shot touch-stick\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-stick.png saved"));
  orv::e2e::send_input(w.input, "touch up 12 640 60\n");
  const std::string drag_to = at(ping_x - 60, ping_y + 80);
  orv::e2e::send_input(w.input, "touch down 13 " + ping + "\ntouch move 13 " + drag_to + "\n");
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "shot touch-pin\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-pin.png saved"));
  orv::e2e::send_input(w.input, "touch up 13 " + drag_to + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "touch: ping dragged onto the ground")) << w.client.log;
  {
    orv::e2e::keep_picture(w.shots / "touch-stick.png", "touch-stick.png");
    orv::e2e::keep_picture(w.shots / "touch-pin.png", "touch-pin.png");
    const auto stick = orv::e2e::read_picture(w.shots / "touch-stick.png");
    const auto pin = orv::e2e::read_picture(w.shots / "touch-pin.png");
    ASSERT_TRUE(stick && pin);
    // The knob's dark face dims the grass under it, against the grass left of the ring.
    const auto mean = [&](glm::ivec2 c) {
      int sum = 0;
      count(*stick, c, 10, [&](const std::uint8_t* p) { return sum += std::max({p[0], p[1], p[2]}), true; });
      return sum / 400.0f;
    };
    EXPECT_LT(mean({606, 60}), 0.8f * mean({480, 60})) << "the stick's knob on the ring's edge";
    const auto cream = [](const std::uint8_t* p) { return p[0] > 220 && p[1] > 190 && p[2] > 120 && p[2] < p[0]; };
    const int px = ping_x - 60, py = ping_y + 80;
    EXPECT_GT(count(*pin, {px, py - 33}, 17, cream), 120) << "the pin above the finger";
  }

  // On a low screen the bar tab stands over the middle of the bottom bar. A tap on it puts the
  // touch bar away; the tab goes down with the bar and its arrow turns up, the way the next tap
  // brings the bar back.
  {
    const std::regex tab_at(R"(touch_hud: bar tab at (\d+),(\d+))");
    // The tab's place, logged once it settles: the next one after those logged so far.
    const auto next_tab = [&]() -> std::optional<glm::ivec2> {
      const std::string seen = w.client.log;
      const auto so_far = static_cast<std::size_t>(std::distance(std::sregex_iterator(seen.begin(), seen.end(), tab_at), std::sregex_iterator()));
      if (!orv::e2e::printed_times(w, "touch_hud: bar tab at", so_far + 1, 20s)) return std::nullopt;
      const std::string log = w.client.log;
      std::string last;
      for (std::sregex_iterator it(log.begin(), log.end(), tab_at), end; it != end; ++it) last = it->str();
      std::smatch t;
      if (!std::regex_search(last, t, tab_at)) return std::nullopt;
      return glm::ivec2{std::stoi(t[1]), std::stoi(t[2])};
    };
    orv::e2e::send_input(w.input, "size 800 400\n");
    const auto up = next_tab();
    ASSERT_TRUE(up) << w.client.log;
    // There the position box in the top left stands in for the Move list's key: a tap opens the
    // list, the next one closes it.
    orv::e2e::send_input(w.input, "touch down 19 40 12\ntouch up 19 40 12\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: position box, Move list open")) << w.client.log;
    ASSERT_TRUE(orv::e2e::printed(w, "menu: Move list at world ")) << w.client.log;
    orv::e2e::send_input(w.input, "touch down 20 40 12\ntouch up 20 40 12\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: position box, Move list closed")) << w.client.log;
    // The compact Move window, grown for fingers, hid the tab under its corner: it shows again
    // a frame after the window closed.
    std::this_thread::sleep_for(1s);
    orv::e2e::send_input(w.input, "touch down 18 " + at(up->x, up->y) + "\ntouch up 18 " + at(up->x, up->y) + "\n");
    ASSERT_TRUE(orv::e2e::printed(w, "touch: bar down")) << w.client.log;
    const auto down = next_tab();
    ASSERT_TRUE(down) << w.client.log;
    EXPECT_GT(down->y, up->y) << "the tab went down with the bar";
    orv::e2e::send_input(w.input, "shot touch-bar-away\n");
    ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-bar-away.png saved"));
    orv::e2e::keep_picture(w.shots / "touch-bar-away.png", "touch-bar-away.png");
    const auto away = orv::e2e::read_picture(w.shots / "touch-bar-away.png");
    ASSERT_TRUE(away);
    // The arrow's light face in the tab's middle: its narrow tip above its wide base.
    const float k = static_cast<float>(away->width) / 800.0f;
    const auto light = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 185 && p[2] > 120; };
    const auto row = [&](int dy0, int dy1) {
      return count_in(*away, {static_cast<int>((down->x - 14) * k), static_cast<int>((down->y + dy0) * k)},
                      {static_cast<int>((down->x + 14) * k), static_cast<int>((down->y + dy1) * k)}, light);
    };
    const int tip = row(-4, -1), base = row(0, 3);
    EXPECT_GT(base, static_cast<int>(20 * k * k)) << "the arrow on the tab at " << down->x << "," << down->y;
    EXPECT_GT(base, 2 * tip) << "pointing up: tip " << tip << ", base " << base;
    // With the bar away the potion buttons stand in for its potion keys at the lower left.
    const glm::ivec2 lo{static_cast<int>(40 * k), static_cast<int>(320 * k)};
    const glm::ivec2 hi{static_cast<int>(200 * k), static_cast<int>(away->height)};
    EXPECT_GT(count_in(*away, lo, hi, potion_red), 20) << "the red potion button";
    EXPECT_GT(count_in(*away, lo, hi, potion_blue), 20) << "the blue potion button";
  }

  // The screen turned upright: the chat opened in the world takes the lower screen under a
  // landscape top view, and a tap on its line raises the soft keyboard.
  orv::e2e::send_input(w.input, "size 360 640\n");
  std::this_thread::sleep_for(500ms);  // the desktop's answer resizes the window
  orv::e2e::send_input(w.input, "key KeyY\n");
  ASSERT_TRUE(orv::e2e::printed(w, "upright: in the chat view")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "upright: asks for upright (the player turns it)")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "upright: on, the landscape screen at the top")) << w.client.log;
  const std::regex line_at(R"(phone: the chat line at (\d+),(\d+))");
  std::string upright_log;
  for (int i = 0; i < 20 && !std::regex_search(upright_log = w.client.log.substr(before), m, line_at); ++i)
    w.client.wait_line("\x01never", 1s);
  ASSERT_TRUE(std::regex_search(upright_log, m, line_at)) << upright_log;
  const std::string line = std::string(m[1]) + " " + std::string(m[2]);
  orv::e2e::send_input(w.input, "touch down 11 " + line + "\ntouch up 11 " + line + "\n");
  ASSERT_TRUE(orv::e2e::printed(w, "phone: keyboard up (field tapped)")) << w.client.log;
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "shot touch-upright\n");
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot touch-upright.png saved"));
  orv::e2e::keep_picture(w.shots / "touch-upright.png", "touch-upright.png");
  {
    // The low top view carries the head bars over the hero: a bright red life fill above a blue
    // mana fill, 20 px over the head point the HUD reports.
    const std::regex bars_at(R"(touch_hud: head bars at (\d+),(\d+) of a \d+x\d+ screen \((\d+)x\d+ window\))");
    std::smatch b;
    std::string rest = w.client.log.substr(before), last;
    for (std::smatch it; std::regex_search(rest, it, bars_at); rest = it.suffix()) last = it.str();
    ASSERT_TRUE(std::regex_search(last, b, bars_at)) << upright_log;
    const auto shot = orv::e2e::read_picture(w.shots / "touch-upright.png");
    ASSERT_TRUE(shot);
    const float k = static_cast<float>(shot->width) / std::stof(b[3]);
    const glm::ivec2 c{static_cast<int>(std::stof(b[1]) * k), static_cast<int>((std::stof(b[2]) - 15.0f) * k)};
    const int half = static_cast<int>(8.0f * k);
    const int life = count(*shot, c, half, [](const std::uint8_t* p) { return p[0] > 150 && p[0] > p[1] + 60 && p[0] > p[2] + 60; });
    const int mana = count(*shot, c, half, [](const std::uint8_t* p) { return p[2] > 170 && p[0] < 140 && p[2] > p[1] + 40; });
    EXPECT_GT(life, 2 * half) << "the life bar over the hero at " << c.x << "," << c.y;
    EXPECT_GT(mana, 2 * half) << "the mana bar under it";
  }

  (void)orv::e2e::stop_world(w);
  fs::remove_all(w.home);
}

}  // namespace touch_e2e
