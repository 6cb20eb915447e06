// The skill names: 88-byte records, names XORed up to the byte that deciphers to 0.
#include "item_info/skill_names.hpp"

#include "support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace orv::item_info {
namespace {

using test::Bytes;
using test::kKey;

// One record: the name's bytes scrambled, then scrambled zero bytes (so a short name ends), then
// filler the reader must not use.
Bytes record(const std::string& name, bool terminate = true) {
  Bytes r(kSkillRecordSize, 0x5A);
  for (std::size_t i = 0; i < kSkillNameBytes; ++i) {
    const std::uint8_t plain = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
    if (i >= name.size() && !terminate) break;
    r[i] = plain ^ kKey[i % 3];
  }
  return r;
}

Bytes file_of(const std::vector<Bytes>& records) {
  Bytes f;
  for (const auto& r : records) f.insert(f.end(), r.begin(), r.end());
  return f;
}

TEST(SkillNames, RecordCounts) {
  std::vector<Bytes> many(700, record("Skill"));
  EXPECT_EQ(parse_skill_names(file_of(many), kKey).size(), 650u);

  Bytes hundred = record("Poison");
  hundred.resize(100, 0);
  const SkillNames one = parse_skill_names(hundred, kKey);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], "Poison");

  Bytes short_file = record("Poison");
  short_file.resize(87);
  EXPECT_TRUE(parse_skill_names(short_file, kKey).empty());
  EXPECT_TRUE(parse_skill_names({}, kKey).empty());
  EXPECT_TRUE(load_skill_names_from("/nonexistent-orv-data", kKey).empty());
  EXPECT_TRUE(load_skill_name_table_from("/nonexistent-orv-data", kKey).empty());
}

// The skill table's reading (skill_names) keeps a name as the file spells it; the name-only
// table trims the white space around it. Both read the same records alike otherwise.
TEST(SkillNames, NameFields) {
  const std::string full(32, 'N');
  Bytes empty_first = record("x");
  empty_first[0] = kKey[0];  // deciphers to 0 at once
  const Bytes file = file_of({empty_first, record(full, false), record("  Twin Shot \t"), record("ab\xff" "c"),
                              record(" \t "), record("Ice  Storm")});
  struct Case {
    const char* list;
    SkillNames names;
    const char* twin_shot;
    const char* blank;
  };
  for (const Case& c : {Case{"skill_names", parse_skill_names(file, kKey), "  Twin Shot \t", " \t "},
                        Case{"skill_name_table", parse_skill_name_table(file, kKey), "Twin Shot", ""}}) {
    SCOPED_TRACE(c.list);
    ASSERT_EQ(c.names.size(), 6u);
    EXPECT_EQ(c.names[0], "");
    EXPECT_EQ(c.names[1], full);  // all 32 bytes, no terminator
    EXPECT_EQ(c.names[2], c.twin_shot);
    EXPECT_EQ(c.names[3], "ab\uFFFD" "c");
    EXPECT_EQ(c.names[4], c.blank);
    EXPECT_EQ(c.names[5], "Ice  Storm");  // white space inside a name stays
  }
}

TEST(SkillNames, ReadFromTheDataFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("orv-skills-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Local/Eng");
  const Bytes file = file_of({record(" Flame\t"), record("Twister")});
  std::ofstream(dir / "Local/Eng/skill_eng.bmd", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  EXPECT_EQ(load_skill_names_from(dir, kKey), (SkillNames{" Flame\t", "Twister"}));
  EXPECT_EQ(load_skill_name_table_from(dir, kKey), (SkillNames{"Flame", "Twister"}));
  std::filesystem::remove_all(dir);
}

TEST(SkillNames, ProcessWideLists) {
  // skill_name shows the skill table's reading; the name-only table is a list of its own.
  EXPECT_EQ(skill_name(0), " Poison ");
  EXPECT_EQ(skill_name(1), "");
  EXPECT_EQ(skill_name(650), "");
  EXPECT_EQ(skill_name_table().at(0), "Poison");
  EXPECT_FALSE(provide_skill_names({"late"}));  // made once
  EXPECT_FALSE(provide_skill_name_table({"late"}));
}

}  // namespace
}  // namespace orv::item_info
