/*
 * Deciphers skill names from the skill file and answers lookups by skill number. The raw and the
 * trimmed list come from the same parser but sit in separate cells, so each is loaded or provided
 * on its own. A lookup through skill_name tries the built-in names first and then the raw list,
 * where a name's position is its skill number.
 */
#include "item_info/skill_names.hpp"

#include "engine/os/once_cell.hpp"
#include "orv/text.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <array>

namespace orv::item_info {
namespace {

// Without a configured key the list is empty, and skill_name then knows only the built-in names.
SkillNames load_configured_names() {
  const auto key = orv::bmd::data_xor_key_from_settings();
  if (!key) return {};
  return load_skill_names_from(paths::data_dir(), *key);
}

SkillNames load_configured_name_table() {
  const auto key = orv::bmd::data_xor_key_from_settings();
  if (!key) return {};
  return load_skill_name_table_from(paths::data_dir(), *key);
}

engine::OnceCell<SkillNames>& names_cell() {
  static engine::OnceCell<SkillNames> cell;
  return cell;
}

engine::OnceCell<SkillNames>& name_table_cell() {
  static engine::OnceCell<SkillNames> cell;
  return cell;
}

}  // namespace

std::string skill_record_name(std::span<const std::uint8_t> deciphered) {
  const auto field = deciphered.first(std::min(deciphered.size(), kSkillNameBytes));
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return orv::lossy_utf8(std::span<const std::uint8_t>(field.begin(), end));
}

SkillNames parse_skill_names(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key) {
  // The division drops an incomplete last record, so each 32-byte field below lies inside the
  // file: 900 bytes give 10 records and 20 ignored bytes.
  const std::size_t count = std::min(file.size() / kSkillRecordSize, kMaxSkills);
  SkillNames names;
  names.reserve(count);
  std::array<std::uint8_t, kSkillNameBytes> bytes{};
  for (std::size_t k = 0; k < count; ++k) {
    const auto field = file.subspan(k * kSkillRecordSize, kSkillNameBytes);
    // The key restarts at every record instead of running on by file position. As 88 is not a
    // multiple of 3, the two differ: record 1 starts at byte 88, which would otherwise take key
    // byte 1, not 0.
    for (std::size_t i = 0; i < kSkillNameBytes; ++i) bytes[i] = field[i] ^ key[i % 3];
    names.push_back(skill_record_name(bytes));
  }
  return names;
}

SkillNames parse_skill_name_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key) {
  SkillNames names = parse_skill_names(file, key);
  // Names that trim to nothing stay in the list, since removing one would shift the skill numbers
  // after it.
  for (std::string& name : names) name = std::string(shell::trim_white_space(name));
  return names;
}

SkillNames load_skill_names_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key) {
  const paths::FileBytes file = paths::resolve_data_file(data_dir / "Local/Eng/skill_eng.bmd");
  if (!file.ok()) return {};
  return parse_skill_names(file.bytes, key);
}

SkillNames load_skill_name_table_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key) {
  const paths::FileBytes file = paths::resolve_data_file(data_dir / "Local/Eng/skill_eng.bmd");
  if (!file.ok()) return {};
  return parse_skill_name_table(file.bytes, key);
}

const SkillNames& skill_names() { return names_cell().get_or_init(load_configured_names); }

bool provide_skill_names(SkillNames names) { return names_cell().set(std::move(names)); }

const SkillNames& skill_name_table() { return name_table_cell().get_or_init(load_configured_name_table); }

bool provide_skill_name_table(SkillNames names) { return name_table_cell().set(std::move(names)); }

std::optional<std::string_view> built_in_skill_name(std::uint16_t skill) {
  if (skill == 29) return "Summon Xelvorn's Twin Shadows";
  if (skill == 37) return "Summon Ice Elemental";
  return std::nullopt;
}

std::string skill_name(std::uint16_t skill) {
  // Built-in names go first, so they win over the file's entries and need no loaded list.
  if (const auto built_in = built_in_skill_name(skill)) return std::string(*built_in);
  const SkillNames& names = skill_names();
  return skill < names.size() ? names[skill] : std::string();
}

}  // namespace orv::item_info
