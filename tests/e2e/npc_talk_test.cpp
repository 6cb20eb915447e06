// Talking to NPCs on the real program: Dannoch's choice menus (a digit and a click answer them,
// the disband request goes out; a digit also while a chat room the server opened unasked lies
// beneath the menu: its window takes neither the keys nor the menu's place) and the close when the server moves the hero
// away, after which that room comes again and Esc still opens the system menu, and the room's
// hide button closes its window; the vault
// keeper's talk ended by walking off with the vault's own close code (the shop's is the repair
// run's); the Lunethe Soldier's window drawn by the client (the refusal below level 20, the close
// by its exit button).
#include "npc_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace npc_talk_e2e {

std::optional<engine::ImageData> shot_now(orv::e2e::ScriptedWorld& w, const std::string& name) {
  if (!orv::e2e::take_shot(w, name)) return std::nullopt;
  return orv::e2e::read_picture(w.shots / (name + ".png"));
}

// The pixels of the rectangle (x0, y0)-(x1, y1) whose grey differs from their right neighbour's by
// more than 24: the edges of text and of panels; the meadow's soft stripes, dimmed under a
// window's back, have none.
int edge_pixels(const engine::ImageData& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
  const auto grey = [&](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return (px[0] + px[1] + px[2]) / 3;
  };
  int n = 0;
  for (std::uint32_t y = y0; y < y1; ++y)
    for (std::uint32_t x = x0; x < x1; ++x) n += std::abs(grey(x + 1, y) - grey(x, y)) > 24;
  return n;
}

// The mean brightness of the meadow between (120, 140) and (260, 240), left of the hero.
long meadow_brightness(const engine::ImageData& p, std::uint32_t x0 = 120, std::uint32_t x1 = 260) {
  long sum = 0;
  for (std::uint32_t y = 140; y < 240; ++y)
    for (std::uint32_t x = x0; x < x1; ++x)
      for (std::uint32_t c = 0; c < 3; ++c) sum += p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4 + c];
  return sum / static_cast<long>(100 * (x1 - x0) * 3);
}

TEST(NpcTalk, ChoiceMenusAnswerByDigitAndClickAndAServerMoveEndsTheTalk) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_npc_world(
      w, "npc-talk", "npc_talk.script",
      {.server_args = {"--chat-member", "Rowan", "--chat-member", "Hero"}, .chat_rooms = true}));
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: 12:"));

  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c305300106")) << "the talk request\n" << w.client.log;
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c103a0")) << "the quest-state request of every talk";
  ASSERT_TRUE(orv::e2e::printed(w, "npc: choice box dannoch at 205,60"));
  ASSERT_TRUE(orv::e2e::picture(w, "choice", "npc-choice.png"));

  // 2: unpack a bundle. The disband menu has one line and the bundle's button.
  orv::e2e::tap_key(w, "Digit2");
  ASSERT_TRUE(orv::e2e::printed(w, "npc: choice box dannoch disband at 205,60, h 132"));
  orv::e2e::click_at(w, 320, 127);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c107bc0103020c")) << "unpack kind 3, level 2, slot 12\n" << w.client.log;

  // Opened again; a chat room the player did not ask for opens beneath the menu, which stays whole
  // over it, and the digit still answers the menu. Then the server moves the hero 8 tiles: the talk
  // ends with its close packet.
  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::printed_times(w, "npc: choice box dannoch at 205,60", 2));
  orv::e2e::open_gate(w.gate, "room");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 9 members"));
  ASSERT_TRUE(orv::e2e::picture(w, "room-under-choice", "npc-choice-over-room.png"));
  {
    // Where the room's window (100,100 to 350,270) lies beneath the menu (from 205,60), left of and
    // above the hero and his shadow, the menu's words and buttons show as they did alone.
    const auto alone = orv::e2e::read_picture(w.shots / "choice.png");
    const auto over = orv::e2e::read_picture(w.shots / "room-under-choice.png");
    ASSERT_TRUE(alone && over);
    const int menu_edges = edge_pixels(*alone, 212, 96, 300, 205), seen = edge_pixels(*over, 212, 96, 300, 205);
    EXPECT_GT(menu_edges, 300) << "the menu's text and buttons";
    EXPECT_GT(seen, menu_edges * 3 / 4) << "the room's window came over the menu (" << seen << " of " << menu_edges << " edges)";
    // Left of the menu the room's window is up: darker than the meadow was there.
    EXPECT_LT(meadow_brightness(*over, 110, 200), meadow_brightness(*alone, 110, 200) - 20) << "the room's window is not up";
  }
  orv::e2e::tap_key(w, "Digit2");
  ASSERT_TRUE(orv::e2e::printed_times(w, "npc: choice box dannoch disband at 205,60, h 132", 2)) << "the digit went elsewhere";
  const std::size_t closes = orv::e2e::recorded_game_packets(w.record, "c10331").size();
  orv::e2e::open_gate(w.gate, "moved");
  ASSERT_TRUE(orv::e2e::printed(w, "npc: the server moved us away, the window closes"));
  for (int i = 0; i < 100 && orv::e2e::recorded_game_packets(w.record, "c10331").size() == closes; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10331").size(), closes + 1) << "the talk's close packet";

  // The room's window (at 100,100, 250 x 170, dark over the meadow) closes by its title's hide
  // button: the meadow left of the hero is bright again.
  const std::optional<engine::ImageData> with_room = shot_now(w, "room-up");
  ASSERT_TRUE(with_room);
  int light = 0;  // the title's two buttons show where they are
  for (std::uint32_t y = 108; y < 117; ++y)
    for (std::uint32_t x = 100 + 250 - 27; x < 100 + 250 - 7; ++x) {
      const std::uint8_t* px = &with_room->pixels[(static_cast<std::size_t>(y) * with_room->width + x) * 4];
      light += px[0] > 140 && px[1] > 140 && px[2] > 140;
    }
  EXPECT_GT(light, 30) << "the room's hide and leave buttons cannot be seen";
  const long dark = meadow_brightness(*with_room);
  orv::e2e::click_at(w, 100 + 250 - 27 + 4, 100 + 8 + 4);
  const auto hidden = orv::e2e::picture_until(w, "room-hidden", [&](const engine::ImageData& p) {
    return meadow_brightness(p) > dark + 20;
  });
  ASSERT_TRUE(hidden);
  EXPECT_GT(meadow_brightness(*hidden), dark + 20) << "the room's window is still up";

  // The hero's own line: its balloon over his head. Then the room comes again (a new room in its
  // window) over the balloon, which it hides.
  orv::e2e::send_input(w.input, "cursor 560 400\n");  // the pointer off the balloon
  orv::e2e::open_gate(w.gate, "say");
  ASSERT_TRUE(orv::e2e::printed(w, "chat: Hero : (16 bytes)"));
  const std::optional<engine::ImageData> balloon = shot_now(w, "balloon");
  ASSERT_TRUE(balloon);
  orv::e2e::open_gate(w.gate, "room-again");
  ASSERT_TRUE(orv::e2e::printed(w, "friends: room 10 members"));
  const std::optional<engine::ImageData> again = shot_now(w, "room-again");
  ASSERT_TRUE(again);
  orv::e2e::keep_picture(w.shots / "balloon.png", "hero-balloon.png");
  orv::e2e::keep_picture(w.shots / "room-again.png", "hero-balloon-under-room.png");
  {
    const int words = edge_pixels(*balloon, 250, 126, 340, 160), seen = edge_pixels(*again, 250, 126, 340, 160);
    EXPECT_GT(words, 100) << "the balloon's words";
    EXPECT_LT(seen, words / 4) << "the balloon shows through the room's window (" << words << " edges alone)";
  }

  // The player plays on: Esc opens the system menu, a second Esc closes it.
  orv::e2e::tap_key(w, "Escape");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: Esc opens the system menu")) << "Esc went elsewhere";
  // Right of the room, where the menu stands (and the hero does not), the meadow shows again.
  const auto menu_gone = [&](const engine::ImageData& p) {
    return orv::e2e::changed_on_canvas(*again, p, 360, 130, 430, 360) < 300;
  };
  const auto menu_up = orv::e2e::picture_until(w, "menu-up", [&](const engine::ImageData& p) { return !menu_gone(p); });
  ASSERT_TRUE(menu_up && !menu_gone(*menu_up));
  orv::e2e::tap_key(w, "Escape");
  const auto menu_closed = orv::e2e::picture_until(w, "menu-closed", menu_gone);
  ASSERT_TRUE(menu_closed && menu_gone(*menu_closed));

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

TEST(NpcTalk, WalkingOffFromTheVaultClosesItWithTheVaultsCode) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "npc-vault-walk", {.script = "vault_pelk.script"}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(std::chrono::seconds(3));  // the arrival's circles fade
  // The keeper stands one tile east of the hero, just right of and below the middle of the screen.
  orv::e2e::send_input(w.input, "cursor 358 262\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  orv::e2e::send_input(w.input, "press left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c305300105")) << "the talk request\n" << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "windows: vault of"));
  ASSERT_TRUE(orv::e2e::printed(w, "vault: pelk 5000"));

  orv::e2e::send_input(w.input, "cursor 120 300\npress left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "npc: walked away"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10382")) << "the vault's close packet\n" << w.client.log;
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c10331").empty()) << "no second close";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

TEST(NpcTalk, TheSoldiersWindowRefusesALowLevelAndClosesTheTalk) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_npc_world(w, "npc-soldier", "npc_soldier.script"));
  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::printed(w, "npc: dialog 42"));
  orv::e2e::tap_key(w, "Digit1");
  ASSERT_TRUE(orv::e2e::printed(w, "npc: the Lunethe Soldier refuses level 10 (Come back once you have reached level 20.)"));
  ASSERT_TRUE(orv::e2e::picture(w, "soldier", "npc-dialog.png"));
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c104f6").empty()) << "no buff asked below level 20";

  orv::e2e::click_at(w, 450 + 13 + 18, 392 + 14);  // the window's exit button
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10331")) << "closing the window ends the talk\n" << w.client.log;

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace npc_talk_e2e
