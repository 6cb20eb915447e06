// The quest and quest dialog tables read from files made after the format description.
#include "quest_fixture.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

namespace {

using namespace orv::fixtures;
using orv::quest::parse_quest_dialog;
using orv::quest::parse_quest_table;

// GoogleTest takes ownership of the environment, so nothing here deletes it. The initialiser runs
// before main, which registers the environment ahead of RUN_ALL_TESTS; its SetUp then runs before
// the first test.
const auto* const kTables = ::testing::AddGlobalTestEnvironment(new quest_test::QuestTables);

TEST(QuestTables, RecordsFieldsAndCounts) {
  const auto key = test_data_xor_key();
  const auto quests = quest_test::fixture_quests();
  EXPECT_EQ(parse_quest_table(quest_table_file(std::span(quests).first(1), key), key).size(), 1u);
  std::vector<FxQuest> nine(9);
  EXPECT_EQ(parse_quest_table(quest_table_file(nine, key, 100), key).size(), 7u) << "only the first seven are used";

  const auto table = parse_quest_table(quest_table_file(quests, key), key);
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table[0].name, "Wolf's Bane");
  EXPECT_EQ(table[0].npc, 229);
  EXPECT_EQ(table[0].pelk_cost, 1000u);
  EXPECT_EQ(table[0].level, 5);
  ASSERT_EQ(table[1].acts.size(), 1u);
  EXPECT_EQ(table[1].acts[0].number, 13);
  EXPECT_EQ(table[1].acts[0].group, 14);
  EXPECT_EQ(table[1].acts[0].dialogs[3], 23);
  EXPECT_EQ(table[1].conditions[0].prerequisite, 0);

  // The first record claims 40 acts although the test fills in none, so the 16 that come back are
  // a limit kept by the reader and not the length of a list. The second has an act but a condition
  // count of zero, which must give an empty list.
  std::vector<FxQuest> odd(2);
  odd[0].act_count = 40;
  odd[1].acts = {{.kind = 2, .number = 1}};
  odd[1].condition_count = 0;
  const auto counted = parse_quest_table(quest_table_file(odd, key), key);
  EXPECT_EQ(counted[0].acts.size(), 16u) << "40 acts read as 16";
  EXPECT_TRUE(counted[1].conditions.empty());
}

TEST(QuestTables, DialogsClampTheirAnswerCount) {
  const auto key = test_data_xor_key();
  std::vector<FxDialog> d(3);
  // The last value is the stored answer count, set apart from the one answer given. It is held to
  // 0 to 10: -5 reads as no answers and 14 as ten, the first of them the one written here.
  d[0] = {"Minus", {{"a", 1, 1}}, -5};
  d[1] = {"Many", {{"a", 2, 3}}, 14};
  // This text leaves no terminator, so the reader has to stop at the width of the field instead of
  // searching on for a NUL.
  d[2].text = std::string(300, 'x');
  const auto file = quest_dialog_file(d, key);
  EXPECT_TRUE(parse_quest_dialog(file, 0, key).answers.empty());
  const auto many = parse_quest_dialog(file, 1, key);
  ASSERT_EQ(many.answers.size(), 10u);
  EXPECT_EQ(many.answers[0], (orv::quest::DialogAnswer{"a", 2, 3}));
  EXPECT_EQ(parse_quest_dialog(file, 2, key).text.size(), 300u) << "all 300 bytes without a NUL";
  // The file holds records 0 to 2. An index on either side of them gives a default dialog, not a
  // read outside the data.
  EXPECT_EQ(parse_quest_dialog(file, 3, key), orv::quest::QuestDialog{}) << "past the file";
  EXPECT_EQ(parse_quest_dialog(file, -1, key), orv::quest::QuestDialog{});
  EXPECT_EQ(orv::quest::read_quest_record(10).answers.size(), 2u) << "the process-wide table";
}

// The quest file under the data folder in any letter case; a missing one gives no quests, and
// neither says a word.
TEST(QuestTables, TheQuestFileReadFromTheDataFolder) {
  const auto key = test_data_xor_key();
  const auto quests = quest_test::fixture_quests();
  const auto file = quest_table_file(quests, key);
  orv::test::TempDir data;
  data.write("local/eng/quest_ENG.bmd", std::string(file.begin(), file.end()));
  orv::test::TempDir empty;
  // The capture has to exist before both loads, since the zero count at the end covers the file
  // that is found and the folder that is empty.
  orv::test::LogCapture log;
  const auto table = orv::quest::load_quest_table(data.path(), key);
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table[0].name, "Wolf's Bane");
  EXPECT_TRUE(orv::quest::load_quest_table(empty.path(), key).empty());
  EXPECT_EQ(log.count("quests:"), 0);
}

}  // namespace
