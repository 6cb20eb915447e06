/*
 * Checks how two kinds of scrambled record file become tables keyed by number. In both, the stored
 * count is only an upper limit: a reader takes no more records than fit whole in the bytes, and a
 * later record replaces an earlier one under the same key. Text in the buff records is also
 * converted and split into lines.
 */
#include "orv/tables/data_tables.hpp"

#include "fixtures/keys.hpp"
#include "fixtures/table_writer.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::tables;
using namespace orv::fixtures;

TEST(BuffEffectTable, ReadsUnscrambledRecords) {
  // Key 7 comes twice and the second record wins; 300 is dropped, while 255 is kept, so two
  // entries remain. The byte E9 becomes the UTF-8 pair C3 A9, "%%" becomes "%", and "/" starts a
  // new line. An empty description still gives one empty line.
  const FxBuffRecord records[] = {
      {7, "Old", 1, "first"},
      {300, "Skipped", 2, "out of range"},
      {7, "Caf\xe9", 9, "Raises 10%% speed/for 60 s"},
      {255, std::string(50, 'N'), 0, ""},
  };
  const auto table = read_buff_effect_file(buff_effect_file(records, test_data_xor_key()), test_data_xor_key());
  ASSERT_EQ(table.size(), 2u);
  const BuffEffectEntry& e = table.at(7);
  EXPECT_EQ(e.name, "Caf\xC3\xA9");
  EXPECT_EQ(e.extra, 9);
  EXPECT_EQ(e.description, (std::vector<std::string>{"Raises 10% speed", "for 60 s"}));
  EXPECT_EQ(table.at(255).name, std::string(50, 'N')) << "a name filling its field has no NUL";
  EXPECT_EQ(table.at(255).description, std::vector<std::string>{""});
}

TEST(BuffEffectTable, CountsOnlyWholeRecords) {
  std::vector<FxBuffRecord> records;
  for (std::uint16_t i = 0; i < 9; ++i) records.push_back({i, "b", 0, "d"});
  // The count says 10 but nine and a half records follow.
  const auto file = buff_effect_file(records, test_data_xor_key(), 10u, kBuffRecordSize / 2);
  EXPECT_EQ(buff_effect_record_count(file), 9u);
  EXPECT_EQ(read_buff_effect_file(file, test_data_xor_key()).size(), 9u);
  // A count smaller than the records present wins.
  EXPECT_EQ(read_buff_effect_file(buff_effect_file(records, test_data_xor_key(), 4u), test_data_xor_key()).size(), 4u);
  EXPECT_TRUE(read_buff_effect_file(std::vector<std::uint8_t>{1, 0}, test_data_xor_key()).empty());

  // A caller passing more records than the bytes hold reads only whole ones.
  BuffEffectTable table;
  // The records start after the 4-byte count. One byte less than three records holds two whole
  // ones, whatever the 10 asks for.
  parse_buff_effect_records(table, std::span(file).subspan(4, 3 * kBuffRecordSize - 1), kBuffRecordSize, 10,
                            test_data_xor_key());
  EXPECT_EQ(table.size(), 2u);
}

TEST(MonsterSkillTable, ReadsRecordsInRange) {
  // 65537 does not fit in 16 bits and wraps to 65537 - 65536 = 1, the key that the third record
  // uses too. Three records therefore leave two entries.
  const FxMonsterSkills records[] = {
      {65537, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {42, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 99}},
      {1, {5}},
  };
  const auto file = monster_skill_file(records, test_data_xor_key());
  MonsterSkillTable table;
  read_monster_skill_table(table, file, 0, monster_skill_record_count(file), test_data_xor_key());
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(1), (std::vector<std::int32_t>{5, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "65,537 is stored under 1, a later record wins";
  EXPECT_EQ(table.at(42)[9], 99);

  // A count of 3 with two whole records gives two; a negative count gives none.
  const auto cut = std::span(file).first(4 + 2 * kMonsterSkillRecordSize + 10);
  // Without the clear, the two entries of the first read would still be there and a read that did
  // nothing would pass.
  table.clear();
  read_monster_skill_table(table, cut, 0, monster_skill_record_count(cut), test_data_xor_key());
  EXPECT_EQ(table.size(), 2u);
  const auto negative = monster_skill_file(records, test_data_xor_key(), -5);
  EXPECT_EQ(monster_skill_record_count(negative), 0u);
  // A range far past the end stops without reading.
  table.clear();
  // Starting at record 1 leaves the records for 42 and 1, hence two entries.
  read_monster_skill_table(table, file, 1, SIZE_MAX, test_data_xor_key());
  EXPECT_EQ(table.size(), 2u);
}

}  // namespace
