// Talking to NPCs on the real program: Dannoch's choice menus (a digit and a click answer them,
// the disband request goes out) and the close when the server moves the hero away; the vault
// keeper's talk ended by walking off with the vault's own close code (the shop's is the repair
// run's); the Lunethe Soldier's window drawn by the client (the refusal below level 20, the close
// by its exit button).
#include "npc_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace npc_talk_e2e {

TEST(NpcTalk, ChoiceMenusAnswerByDigitAndClickAndAServerMoveEndsTheTalk) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_npc_world(w, "npc-talk", "npc_talk.script"));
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

  // Opened again, then the server moves the hero 8 tiles: the talk ends with its close packet.
  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::printed_times(w, "npc: choice box dannoch at 205,60", 2));
  const std::size_t closes = orv::e2e::recorded_game_packets(w.record, "c10331").size();
  orv::e2e::open_gate(w.gate, "moved");
  ASSERT_TRUE(orv::e2e::printed(w, "npc: the server moved us away, the window closes"));
  for (int i = 0; i < 100 && orv::e2e::recorded_game_packets(w.record, "c10331").size() == closes; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10331").size(), closes + 1) << "the talk's close packet";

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
