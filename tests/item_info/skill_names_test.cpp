// The skill name table: 88-byte records, names XORed up to the byte that deciphers to 0.
#include "item_info/skill_names.hpp"

#include "support.hpp"

#include <gtest/gtest.h>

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
}

TEST(SkillNames, NameFields) {
  const std::string full(32, 'N');
  Bytes empty_first = record("x");
  empty_first[0] = kKey[0];  // deciphers to 0 at once
  const SkillNames names = parse_skill_names(
      file_of({empty_first, record(full, false), record("  Twin Shot \t"), record("ab\xff" "c")}), kKey);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "");
  EXPECT_EQ(names[1], full);  // all 32 bytes, no terminator
  EXPECT_EQ(names[2], "  Twin Shot \t");  // as the file spells it
  EXPECT_EQ(names[3], "ab\uFFFD" "c");
}

TEST(SkillNames, ProcessWideList) {
  EXPECT_EQ(skill_name(0), "Poison");
  EXPECT_EQ(skill_name(1), "");
  EXPECT_EQ(skill_name(650), "");
  EXPECT_FALSE(provide_skill_name_table({"late"}));  // made once
}

}  // namespace
}  // namespace orv::item_info
