// A quest on the real program with the test server's quest packets: Ardel's window offers the
// fixtures' quest, the hero accepts it (C1 05 A2 00 01), the quest window shows it under way,
// the server counts the kills, the proceed button finishes it and the reward is the hero's.
#include "npc_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace quest_e2e {

TEST(Quest, AcceptedUnderWayAndFinishedByTheServersPackets) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_npc_world(w, "quest", "quest_npc.script"));

  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c305300106")) << w.client.log;
  orv::e2e::open_gate(w.gate, "talk1");
  ASSERT_TRUE(orv::e2e::printed(w, "quests: npc window quest 0 page 10"));
  ASSERT_TRUE(orv::e2e::picture(w, "offer", "quest-npc.png"));

  orv::e2e::tap_key(w, "Digit1");  // "I will hunt them": code 1, link 11
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c105a20001")) << "the hero accepts\n" << w.client.log;
  orv::e2e::open_gate(w.gate, "accepted");
  ASSERT_TRUE(orv::e2e::printed(w, "quests: set quest 0 -> result 0"));
  ASSERT_TRUE(orv::e2e::printed(w, "quests: npc window quest 0 page 11")) << "the not-yet page of the quest under way";

  // T: the quest window (the NPC's window gives way, its talk ends); its second tab shows the quest.
  orv::e2e::tap_key(w, "KeyT");
  ASSERT_TRUE(orv::e2e::printed(w, "quest: window on tab 0"));
  orv::e2e::click_at(w, 450 + 57 + 24, 38);
  ASSERT_TRUE(orv::e2e::printed(w, "quest: tab 1"));
  orv::e2e::send_input(w.input, "cursor 560 300\n");
  ASSERT_TRUE(orv::e2e::picture(w, "active", "quest-window.png"));
  orv::e2e::tap_key(w, "KeyT");
  ASSERT_TRUE(orv::e2e::printed(w, "quests: window closed"));

  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::printed_times(w, "npc: talking to", 2));
  orv::e2e::open_gate(w.gate, "talk2");
  ASSERT_TRUE(orv::e2e::printed(w, "quests: kills [(1, 2)] for quest 0"));
  ASSERT_TRUE(orv::e2e::picture(w, "hunted", "quest-npc-hunted.png"));
  orv::e2e::click_at(w, 450 + 41 + 54, 355 + 14);  // the proceed button: every row met
  ASSERT_TRUE(orv::e2e::printed_times(w, "quests: A2 0 1", 2)) << "proceeding";
  orv::e2e::open_gate(w.gate, "finished");
  ASSERT_TRUE(orv::e2e::printed(w, "quests: reward 200 x5 for us"));
  ASSERT_TRUE(orv::e2e::printed(w, "quests: npc window quest 0 page 13")) << "the done page";
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c105a2").size(), 2u);

  orv::e2e::tap_key(w, "KeyT");
  ASSERT_TRUE(orv::e2e::printed_times(w, "quest: window on tab", 2));
  ASSERT_TRUE(orv::e2e::picture(w, "complete", "quest-window-complete.png"));

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace quest_e2e
