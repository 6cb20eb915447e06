// The NPC dialogue tables from files made after the format description, with a key of the tests'
// own.
#include "fixtures/keys.hpp"
#include "fixtures/npc_table_writer.hpp"
#include "npc/npc_dialogue.hpp"
#include "support/log_capture.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace orv::fixtures;

TEST(DialogueTables, EntriesAreWholeRecordsAndALaterKeyWins) {
  const FxDialogueEntry entries[] = {{1, {10, 20}}, {0x01010000, {5, 6, 902}}, {1, {11}}};
  const auto file = npc_dialogue_file(entries, test_data_xor_key(), 50);
  // Three records of 88 bytes and a tail of 50 make 314 bytes; the tail is too short for a fourth
  // record and must add no entry.
  EXPECT_EQ(file.size(), 88u * 3 + 50);
  const auto parsed = orv::npc::parse_npc_dialogue_file(file, test_data_xor_key());
  ASSERT_EQ(parsed.size(), 2u);
  ASSERT_EQ(parsed.at(1).size(), 21u);
  EXPECT_EQ(parsed.at(1)[0], 11) << "the second record of key 1";
  EXPECT_EQ(parsed.at(0x01010000)[2], 902);
  // One byte short of a record gives an empty table.
  EXPECT_TRUE(orv::npc::parse_npc_dialogue_file(std::vector<std::uint8_t>(87, 1), test_data_xor_key()).empty());
}

TEST(DialogueTables, WordsStopAtARecordRunningPastTheEnd) {
  // Key 7 comes twice, first with no text, and the last record claims 40 bytes but holds only
  // "cut".
  const FxDialogueWord words[] = {{7, "", 0},
                                  {8, std::string("Hello") + '\0' + '\0'},
                                  {9, "Valid \xFF text"},
                                  {7, "Seven again"},
                                  {10, "cut", 40}};
  const auto parsed = orv::npc::parse_quest_words_file(quest_words_file(words, test_data_xor_key()), test_data_xor_key());
  EXPECT_EQ(parsed.at(8), "Hello") << "trailing NULs dropped";
  // The byte FF is never valid in UTF-8, so it turns into U+FFFD, written EF BF BD.
  EXPECT_EQ(parsed.at(9), "Valid \xEF\xBF\xBD text");
  EXPECT_EQ(parsed.at(7), "Seven again") << "a length of 0 was empty, the next record 6 bytes on";
  EXPECT_FALSE(parsed.contains(10)) << "its text runs past the end";
  // Five bytes cannot hold even the 6 bytes that come before a text.
  EXPECT_TRUE(orv::npc::parse_quest_words_file(std::vector<std::uint8_t>(5, 0), test_data_xor_key()).empty());
}

// Missing files leave both tables empty, and reading them says nothing.
TEST(DialogueTables, MissingFilesGiveEmptyTablesWithoutAWord) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("orv_npc_tables_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  // The variable belongs to the whole process, so it is unset right after the read, before another
  // test can see it.
  setenv("ORV_DATA", data.c_str(), 1);
  orv::test::LogCapture log;
  const orv::npc::NpcDialogueTables tables = orv::npc::read_npc_dialogue_tables();
  unsetenv("ORV_DATA");
  std::filesystem::remove_all(data);
  EXPECT_TRUE(tables.entries.empty());
  EXPECT_TRUE(tables.words.empty());
  // The message is evaluated only on failure, when there is a first line to show.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
