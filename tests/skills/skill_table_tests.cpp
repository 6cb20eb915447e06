/*
 * Builds enciphered 88-byte skill records in memory, parses them and checks the fields, the size
 * limits, the built-in overrides and the loading from disk. `record` lays out and enciphers one
 * record, `file_of` repeats it, and the tests hand the bytes to `parse_skill_table` with the same
 * key and a gate made from a list of content words. Two tests also check the names list against
 * the table's names, and the last one takes its key from the settings and goes through a real
 * file.
 */
#include "orv/bytes/chain_cipher.hpp"
#include "shell/content.hpp"
#include "item_info/skill_names.hpp"
#include "skills/skill_table.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using orv::skills::SkillRecord;

constexpr orv::bmd::XorKey kKey{0x5A, 0x13, 0xC7};

// Plain values of a record before enciphering. Whatever a test leaves out stays zero or empty.
struct Fields {
  std::string name;
  std::uint16_t level = 0, damage = 0, mana = 0, ability = 0, command = 0;
  std::uint32_t distance = 0, delay = 0, energy = 0;
  std::uint8_t use_type = 0;
};

// Stores the low `width` bytes of `v`, lowest byte first: 0x1234 at 34 with width 2 puts 0x34 at
// 34 and 0x12 at 35. The index is not checked, so at + width must stay within `r`.
void put(std::vector<std::uint8_t>& r, std::size_t at, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i) r[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One enciphered 88-byte record.
std::vector<std::uint8_t> record(const Fields& f) {
  std::vector<std::uint8_t> r(88, 0);
  // A name shorter than 32 bytes is followed by zeros from the fill above; one of 32 bytes has no
  // ending zero, and longer ones are cut.
  for (std::size_t i = 0; i < f.name.size() && i < 32; ++i) r[i] = static_cast<std::uint8_t>(f.name[i]);
  put(r, 32, f.level, 2);
  put(r, 34, f.damage, 2);
  put(r, 36, f.mana, 2);
  put(r, 38, f.ability, 2);
  put(r, 40, f.distance, 4);
  put(r, 44, f.delay, 4);
  put(r, 48, f.energy, 4);
  put(r, 52, f.command, 2);
  r[74] = f.use_type;
  // The cipher runs over one record at a time, so it starts afresh every 88 bytes; the load test
  // enciphers its two records the same way.
  orv::bmd::xor3(r, kKey);
  return r;
}

std::vector<std::uint8_t> file_of(std::size_t count, const Fields& each = {.name = "Skill", .distance = 4}) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < count; ++i) {
    const auto r = record(each);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// The lambda holds its own copy of the words, so the gate can outlive this call. With an empty
// list the gated overrides apply; "no_lunethe_reach" switches them off, as the overrides test
// shows.
orv::skills::ContentGate gate(std::vector<std::string> words) {
  return [words](std::uint8_t tier) { return orv::shell::content_enabled_in(words, tier); };
}

TEST(SkillTable, DeciphersEveryFieldAtItsOffset) {
  // The wide values have a different byte in each place, so a wrong offset or byte order shows up
  // in the result.
  const auto file = record({.name = "Flame", .level = 7, .damage = 0x1234, .mana = 300, .ability = 9, .command = 25,
                            .distance = 0x01020304, .delay = 1500, .energy = 0xA0B0C0D0, .use_type = 3});
  const auto table = orv::skills::parse_skill_table(file, kKey, gate({}));
  ASSERT_EQ(table.size(), 1u);
  const SkillRecord& r = table[0];
  EXPECT_EQ(r.name, "Flame");
  EXPECT_EQ(r.level, 7);
  EXPECT_EQ(r.damage, 0x1234);
  EXPECT_EQ(r.figure, 0x1234);
  EXPECT_EQ(r.mana, 300);
  EXPECT_EQ(r.ability, 9);
  EXPECT_EQ(r.command, 25);
  EXPECT_EQ(r.distance, 0x01020304u);
  EXPECT_EQ(r.delay_ms, 1500u);
  EXPECT_EQ(r.energy_base, 0xA0B0C0D0u);
  EXPECT_EQ(r.use_type, 3);
}

TEST(SkillTable, WholeRecordsOnlyAndAtMost650) {
  struct Case { std::size_t bytes; std::size_t records; };
  const auto big = file_of(700);
  // 100 bytes hold one record and 12 spare bytes, 87 hold none, 314 hold three and 50 spare, and
  // 700 whole records stop at 650.
  for (const Case c : {Case{100, 1}, Case{87, 0}, Case{88 * 3 + 50, 3}, Case{big.size(), 650}}) {
    const std::span<const std::uint8_t> part(big.data(), c.bytes);
    EXPECT_EQ(orv::skills::parse_skill_table(part, kKey, gate({})).size(), c.records) << c.bytes << " bytes";
  }
}

TEST(SkillTable, NamesTakeAll32BytesWithoutAZeroAndReplaceBadUtf8) {
  std::vector<std::uint8_t> file = record({.name = std::string(32, 'A')});
  // 0xFF can't occur in UTF-8, so it must come back as U+FFFD, the bytes EF BF BD. The literal is
  // split because "c" would otherwise be read as another hex digit.
  auto bad = record({.name = "ab\xFF" "c"});
  file.insert(file.end(), bad.begin(), bad.end());
  const auto table = orv::skills::parse_skill_table(file, kKey, gate({}));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].name, std::string(32, 'A'));
  EXPECT_EQ(table[1].name, "ab\xEF\xBF\xBD" "c");
}

// The table and the process-wide names list read a record's name alike: white space around it
// is part of the name in both.
TEST(SkillTable, TheNamesListReadsEachNameAsTheTableDoes) {
  std::vector<std::uint8_t> file;
  for (const char* name : {"  Twin Shot \t", "Flame", " ", "ab\xFF" "c"}) {
    const auto r = record({.name = name});
    file.insert(file.end(), r.begin(), r.end());
  }
  const auto table = orv::skills::parse_skill_table(file, kKey, gate({}));
  const auto names = orv::item_info::parse_skill_names(file, kKey);
  ASSERT_EQ(table.size(), 4u);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(table[0].name, "  Twin Shot \t");
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(names[i], table[i].name) << i;
}

TEST(SkillTable, BuiltInOverrides) {
  // 53 records reach index 52, the last one overridden here. The file's values differ from the
  // overriding ones, so each check tells which source won.
  const auto file = file_of(53, {.name = "File", .level = 5, .mana = 40, .distance = 3, .energy = 11});
  const auto with_tier = orv::skills::parse_skill_table(file, kKey, gate({}));
  const auto without_tier = orv::skills::parse_skill_table(file, kKey, gate({"no_lunethe_reach"}));
  ASSERT_EQ(with_tier.size(), 53u);
  EXPECT_EQ(with_tier[6].distance, 8u);
  EXPECT_EQ(without_tier[6].distance, 8u);
  EXPECT_EQ(with_tier[13].distance, 6u);
  // Only the level is replaced here; the energy of 11 still comes from the file.
  EXPECT_EQ(with_tier[17].level, 0);
  EXPECT_EQ(with_tier[17].energy_base, 11u);
  // These three depend on the gate: distance 5 with the tier on, the file's 3 with it off.
  for (const int n : {24, 51, 52}) {
    EXPECT_EQ(with_tier[n].distance, 5u) << n;
    EXPECT_EQ(without_tier[n].distance, 3u) << n;
  }
  EXPECT_EQ(with_tier[29].energy_base, 1850u);
  EXPECT_EQ(with_tier[29].level, 0);
  EXPECT_EQ(with_tier[29].mana, 1200);
  EXPECT_EQ(with_tier[29].name, "Summon Xelvorn's Twin Shadows");
  const std::uint32_t summon[] = {30, 60, 90, 130, 170, 210, 300, 800};
  for (int n = 30; n <= 37; ++n) {
    EXPECT_EQ(with_tier[n].energy_base, summon[n - 30]) << n;
    EXPECT_EQ(with_tier[n].level, 0) << n;
  }
  // Index 36 keeps the file's mana while 37 has its own, and 38 is back to the file's values.
  EXPECT_EQ(with_tier[36].mana, 40);
  EXPECT_EQ(with_tier[37].mana, 750);
  EXPECT_EQ(with_tier[37].name, "Summon Ice Elemental");
  EXPECT_EQ(with_tier[38].name, "File");
  EXPECT_EQ(with_tier[38].level, 5);
}

TEST(SkillTable, EnergyNeeded) {
  struct Case { std::uint32_t base; std::uint16_t level; std::uint8_t cls; std::uint32_t need; };
  // A level of 0 gives the base itself and a base of 0 gives 0. The others agree with 20 + base *
  // level * 4 / 100, starting from 10 for class 2: 20 + 8 = 28, 10 + 8 = 18, and 33 * 3 * 4 / 100
  // cut to 3 gives 23.
  for (const Case c : {Case{30, 0, 0, 30}, Case{10, 20, 0, 28}, Case{10, 20, 2, 18}, Case{0, 20, 0, 0},
                       Case{0, 0, 2, 0}, Case{33, 3, 1, 23}}) {
    SkillRecord r;
    r.energy_base = c.base;
    r.level = c.level;
    EXPECT_EQ(orv::skills::energy_needed(r, c.cls), c.need) << c.base << " " << c.level << " class " << int(c.cls);
  }
}

TEST(SkillTable, BuiltInNamesWithoutTheFile) {
  EXPECT_EQ(orv::item_info::skill_name(29), "Summon Xelvorn's Twin Shadows");
  EXPECT_EQ(orv::item_info::skill_name(37), "Summon Ice Elemental");
}

TEST(SkillTable, LoadsFromTheDataFolderAndFallsBackWhenMissingOrCut) {
  const auto dir = std::filesystem::temp_directory_path() / ("orv-skills-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Local/Eng");
  // The folder exists but the file doesn't yet: the result is an empty table.
  EXPECT_TRUE(orv::skills::load_skill_table(dir, gate({})).empty());

  // The default data key enciphers the file; a cut last record is dropped.
  const auto key = orv::bmd::data_xor_key_from_settings();
  ASSERT_TRUE(key.has_value());
  // Two whole records and 40 bytes of a third, which stay unenciphered as they are never parsed.
  std::vector<std::uint8_t> bytes(88 * 2 + 40, 0);
  bytes[0] = 'Z';
  bytes[88] = 'Y';
  orv::bmd::xor3(std::span(bytes).first(88), *key);
  orv::bmd::xor3(std::span(bytes).subspan(88, 88), *key);
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the load below.
  std::ofstream(dir / "Local/Eng/skill_eng.bmd", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto table = orv::skills::load_skill_table(dir, gate({}));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].name, "Z");
  EXPECT_EQ(table[1].name, "Y");
  std::filesystem::remove_all(dir);
}

}  // namespace
