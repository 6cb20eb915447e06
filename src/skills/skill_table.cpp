/*
 * Turns the XORed skill file into records whose position is the skill number. load_skill_table
 * fetches the bytes and the key and hands both to parse_skill_table, which decodes one record at a
 * time, reads its fields and then adjusts them by skill number. energy_needed works on the
 * adjusted record, so a level of 0 set here also changes which formula it uses.
 */
#include "skills/skill_table.hpp"

#include "item_info/skill_names.hpp"
#include "paths/resolve.hpp"

#include <algorithm>
#include <array>

namespace orv::skills {
namespace {

template <typename T>
T read_le(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Joins the bytes lowest first, so 0x34 0x12 reads as 0x1234 whatever the host's byte order. The
  // caller keeps at + sizeof(T) within the span.
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(bytes[at + i]) << (8 * i));
  return value;
}

void apply_overrides(std::size_t skill, SkillRecord& r, const ContentGate& content) {
  static constexpr std::array<std::uint32_t, 8> kSummonEnergy{30, 60, 90, 130, 170, 210, 300, 800};
  switch (skill) {
    case 6: r.distance = 8; break;
    case 13: r.distance = 6; break;
    case 17: r.level = 0; break;
    case 24: case 51: case 52:
      // An empty gate counts as content off, and the range stays as the file gives it.
      if (content && content(12)) r.distance += 2;
      break;
    case 29:
      r.energy_base = 1850;
      r.level = 0;
      r.mana = 1200;
      break;
    default: break;
  }
  // Level 0 makes energy_needed return the energy unscaled: skill 33 needs exactly 130.
  if (skill >= 30 && skill <= 37) {
    r.level = 0;
    r.energy_base = kSummonEnergy[skill - 30];
  }
  if (skill == 37) r.mana = 750;
  if (const auto built_in = item_info::built_in_skill_name(static_cast<std::uint16_t>(skill))) r.name = *built_in;
}

}  // namespace

std::vector<SkillRecord> parse_skill_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key,
                                           const ContentGate& content) {
  const std::size_t count = std::min(file.size() / kSkillRecordSize, kMaxSkills);
  std::vector<SkillRecord> records;
  records.reserve(count);
  std::array<std::uint8_t, kSkillRecordSize> bytes{};
  for (std::size_t i = 0; i < count; ++i) {
    // The input is read-only, so each record is decoded in a scratch copy.
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(i * kSkillRecordSize), kSkillRecordSize, bytes.begin());
    orv::bmd::xor3(bytes, key);
    const std::span<const std::uint8_t> b(bytes);
    SkillRecord r;
    r.name = item_info::skill_record_name(b);
    r.level = read_le<std::uint16_t>(b, 32);
    r.damage = read_le<std::uint16_t>(b, 34);
    r.mana = read_le<std::uint16_t>(b, 36);
    r.ability = read_le<std::uint16_t>(b, 38);
    r.distance = read_le<std::uint32_t>(b, 40);
    r.delay_ms = read_le<std::uint32_t>(b, 44);
    r.energy_base = read_le<std::uint32_t>(b, 48);
    r.command = read_le<std::uint16_t>(b, 52);
    r.use_type = b[74];
    apply_overrides(i, r, content);
    // Copied after the overrides, so the two fields stay equal.
    r.figure = r.damage;
    records.push_back(std::move(r));
  }
  return records;
}

std::vector<SkillRecord> load_skill_table(const std::filesystem::path& data_dir, const ContentGate& content) {
  const paths::FileBytes file = paths::resolve_data_file(data_dir / "Local/Eng/skill_eng.bmd");
  if (!file.ok()) return {};
  const auto key = orv::bmd::data_xor_key_from_settings();
  if (!key) return {};  // the key reader has logged why
  return parse_skill_table(file.bytes, *key, content);
}

std::uint32_t energy_needed(const SkillRecord& record, std::uint8_t class_number) {
  // Tested first, so a skill without a base needs no energy at all, not even the flat 10 or 20
  // added below.
  if (record.energy_base == 0) return 0;
  if (record.level == 0) return record.energy_base;
  // The product is taken in 64 bits because it can exceed 32. Base 100 at level 50 gives 200, so
  // class 2 needs 210 and the others 220.
  const std::uint64_t scaled = std::uint64_t{record.energy_base} * record.level * 4 / 100;
  return static_cast<std::uint32_t>(scaled + (class_number == 2 ? 10 : 20));
}

}  // namespace orv::skills
