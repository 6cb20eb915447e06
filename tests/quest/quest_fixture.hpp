#pragma once
// The quest tables the quest tests read, written after the format description with the tests' key:
// quest 0 (NPC 229) kills two of monster 3 at level 5 or more with 1,000 pelk, quest 1 (NPC 229,
// class 1 only) brings a jewel once quest 0 is complete, quests 2..6 are fillers; dialogs 0..30
// with answers on 10 and 20, and 73.
#include "fixtures/keys.hpp"
#include "fixtures/npc_table_writer.hpp"
#include "item_info/game_text.hpp"
#include "quest/quest_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quest_test {

inline std::vector<orv::fixtures::FxQuest> fixture_quests() {
  using namespace orv::fixtures;
  std::vector<FxQuest> quests(7);
  quests[0] = {"Wolf's Bane", 229, {{.kind = 2, .number = 3, .count = 2, .dialogs = {10, 11, 12, 13}}},
               {{.group = 255, .min_level = 5, .pelk = 1000, .dialog = 14}}};
  quests[1] = {"Jewel Run", 229,
               {{.kind = 1, .number = 13, .group = 14, .count = 1, .classes = {0, 1, 0, 0, 0, 0, 0}, .dialogs = {20, 21, 22, 23}}},
               {{.group = 255, .prerequisite = 0, .dialog = 24}}};
  for (std::size_t i = 2; i < 7; ++i) quests[i] = {"Later " + std::to_string(i), 300, {{.kind = 2, .number = 9, .dialogs = {30, 30, 30, 30}}}};
  return quests;
}

inline std::vector<orv::fixtures::FxDialog> fixture_dialogs() {
  using namespace orv::fixtures;
  std::vector<FxDialog> dialogs(74);
  for (std::size_t n = 0; n < dialogs.size(); ++n) dialogs[n].text = "Dialog " + std::to_string(n);
  dialogs[10].answers = {{"I will hunt them", 11, 1}, {"Not now", 0, 2}};
  dialogs[12].answers = {{"Here they are", 13, 3}};
  dialogs[20].answers = {{"I bring it", 21, 1}};
  return dialogs;
}

struct QuestTables : ::testing::Environment {
  void SetUp() override {
    const auto key = orv::fixtures::test_data_xor_key();
    const auto quests = fixture_quests();
    const auto dialogs = fixture_dialogs();
    orv::quest::provide_quest_tables(orv::quest::parse_quest_table(orv::fixtures::quest_table_file(quests, key), key),
                                     orv::fixtures::quest_dialog_file(dialogs, key), key);
    orv::item_info::provide_game_text_table({{930, "Not started"}, {931, "Under way"}, {932, "Done"}, {936, "Fee"}});
  }
};

}  // namespace quest_test
