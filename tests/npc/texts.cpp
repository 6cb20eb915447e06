// The numbered game texts and the soldier's dialogue the NPC tests read, in wordings of the tests'
// own; game text 1123 is left out, as data without it would be.
#include "item_info/game_text.hpp"
#include "npc/npc_dialogue.hpp"

#include <gtest/gtest.h>

namespace {

// As a gtest environment, SetUp runs once before the first test of the binary, not once per test,
// so the tests share both tables and should treat them as read-only.
struct Texts : ::testing::Environment {
  void SetUp() override {
    orv::item_info::provide_game_text_table({{663, "Come back at level %d."},
                                             {388, "Close"},
                                             {423, "Not enough pelk."},
                                             {1658, "Brennisk one"},
                                             {1659, "Brennisk two"},
                                             {1800, "Disband"},
                                             {1801, "Combine"},
                                             {1802, "What shall I do?"},
                                             {1803, "I am Dannoch."},
                                             {1804, "Pick a jewel."},
                                             {1805, "Loose ones only."},
                                             {1808, "%d jewels for %d pelk"},
                                             {1811, "You lack the pelk."},
                                             {1814, "Each bundle costs %d."},
                                             {1817, "Too few jewels."}});
    orv::npc::NpcDialogueTables tables;
    // Of the numbers in this entry only 100, 101 and 102 have words below; 900 and 902 have none.
    tables.entries[0x01010000] = {100, 101, 902, 102, 900, 0, 902};
    tables.words = {{100, "Greetings, hero;Fight on"}, {101, "Bless me, soldier"}, {102, "Not an option"}};
    orv::npc::provide_npc_dialogue_tables(std::move(tables));
  }
};

// The initialiser registers the environment before main, which gtest needs because environments
// must be added before the tests start. The pointer gives the call a place to run; gtest owns the
// object and deletes it, so nothing here may.
const auto* const kTexts = ::testing::AddGlobalTestEnvironment(new Texts);

}  // namespace
