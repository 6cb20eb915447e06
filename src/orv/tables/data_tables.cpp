/*
 * Turns scrambled fixed-size records into table entries. Both readers copy a record into a local
 * buffer, unscramble it there and decode its fields at fixed offsets, so the input stays untouched
 * and the key restarts with each record. Counts read from a file are checked against its size
 * before or during the loop.
 */
#include "orv/tables/data_tables.hpp"

#include "orv/bytes/byte_cursor.hpp"
#include "orv/text.hpp"

#include <algorithm>

namespace orv::tables {
namespace {

// Collapses "%%" first, then splits: "50%%/a" gives "50%" and "a". Empty text gives one empty
// line, and a trailing slash adds one.
std::vector<std::string> description_lines(std::string text) {
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    joined.push_back(text[i]);
    // Skipping the second sign keeps it from opening another pair, so "%%%" becomes "%%".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = joined.find('/', start);
    lines.push_back(joined.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return lines;
}

}  // namespace

std::size_t buff_effect_record_count(std::span<const std::uint8_t> file) {
  if (file.size() < 4) return 0;
  const std::size_t count = load_le<std::uint32_t>(file.data());
  return std::min(count, (file.size() - 4) / kBuffRecordSize);
}

void parse_buff_effect_records(BuffEffectTable& table, std::span<const std::uint8_t> records,
                               std::size_t record_size, std::size_t record_count, const XorKey& key) {
  // A shorter stride would let the copy below run past the last record; this also rules out a
  // division by zero.
  if (record_size < kBuffRecordSize) return;
  const std::size_t present = records.size() / record_size;
  record_count = std::min(record_count, present);
  std::array<std::uint8_t, kBuffRecordSize> r{};
  for (std::size_t i = 0; i < record_count; ++i) {
    std::copy_n(records.data() + i * record_size, kBuffRecordSize, r.begin());
    orv::bmd::xor3(r, key);
    const std::uint16_t number = load_le<std::uint16_t>(r.data());
    if (number >= 256) continue;
    const std::span<const std::uint8_t> rec(r);
    BuffEffectEntry entry;
    entry.name = latin1_to_utf8(until_nul(rec.subspan(5, 50)));
    entry.extra = r[55];
    entry.description = description_lines(latin1_to_utf8(until_nul(rec.subspan(58, 100))));
    table[number] = std::move(entry);
  }
}

BuffEffectTable read_buff_effect_file(std::span<const std::uint8_t> file, const XorKey& key) {
  BuffEffectTable table;
  const std::size_t count = buff_effect_record_count(file);
  if (count > 0) parse_buff_effect_records(table, file.subspan(4), kBuffRecordSize, count, key);
  return table;
}

std::size_t monster_skill_record_count(std::span<const std::uint8_t> file) {
  if (file.size() < 4) return 0;
  const std::int32_t count = load_le<std::int32_t>(file.data());
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

void read_monster_skill_table(MonsterSkillTable& table, std::span<const std::uint8_t> file, std::size_t first,
                              std::size_t end, const XorKey& key) {
  std::array<std::uint8_t, kMonsterSkillRecordSize> r{};
  for (std::size_t i = first; i < end; ++i) {
    const std::size_t offset = 4 + kMonsterSkillRecordSize * i;
    // The first test bounds i, because a huge i could wrap the offset to a small value that passes
    // the second. In a 100-byte file records 0 and 1 fit; record 2 would need 148 bytes.
    if (i > file.size() / kMonsterSkillRecordSize || file.size() < offset + kMonsterSkillRecordSize) break;
    std::copy_n(file.data() + offset, kMonsterSkillRecordSize, r.begin());
    orv::bmd::xor3(r, key);
    // The low 16 bits are taken as signed: 65535 is stored under -1, and numbers 65536 apart share
    // an entry.
    const auto monster = static_cast<std::int16_t>(load_le<std::int32_t>(r.data()) & 0xFFFF);
    std::vector<std::int32_t> skills(10);
    for (std::size_t k = 0; k < 10; ++k) skills[k] = load_le<std::int32_t>(r.data() + 4 + 4 * k);
    table[monster] = std::move(skills);
  }
}

}  // namespace orv::tables
