/*
 * The file tables each have a loader that reads from a given folder and an accessor that runs it
 * once through a function-local OnceCell, then hands out the same reference. An empty result is
 * kept like a full one, so a file or key that turns up later in the run is not picked up. Item
 * options are unscrambled whole here, monster skills record by record in their reader, and dialog
 * bytes stay scrambled.
 */
#include "orv/tables/data_statics.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include "engine/os/once_cell.hpp"

namespace orv::tables {

MonsterSkillTable load_monster_skill_table(const std::filesystem::path& data_dir, const XorKey& key) {
  MonsterSkillTable table;
  const paths::FileBytes file = paths::resolve_data_file(data_dir / "Local/MonsterSkill.bmd");
  if (!file.ok()) return table;
  // The count is the file's own claim and may exceed the records present; the reader stops at the
  // first record that does not fit.
  read_monster_skill_table(table, file.bytes, 0, monster_skill_record_count(file.bytes), key);
  return table;
}

const MonsterSkillTable& monster_skill_table() {
  static engine::OnceCell<MonsterSkillTable> cell;
  return cell.get_or_init([] {
    const auto key = bmd::data_xor_key_from_settings();
    return key ? load_monster_skill_table(paths::data_dir(), *key) : MonsterSkillTable{};
  });
}

std::vector<std::uint8_t> load_item_add_option_bytes(const std::filesystem::path& data_dir, const XorKey& key) {
  paths::FileBytes file = paths::resolve_data_file(data_dir / "Local/ItemAddOption.bmd");
  if (!file.ok()) return {};
  bmd::xor3(file.bytes, key);
  // Returning a member of a local would copy it, so the explicit move spares a copy of the whole
  // file.
  return std::move(file.bytes);
}

const std::vector<std::uint8_t>& item_add_option_bytes() {
  static engine::OnceCell<std::vector<std::uint8_t>> cell;
  return cell.get_or_init([] {
    const auto key = bmd::data_xor_key_from_settings();
    return key ? load_item_add_option_bytes(paths::data_dir(), *key) : std::vector<std::uint8_t>{};
  });
}

std::vector<std::uint8_t> load_dialog_table_bytes(const std::filesystem::path& data_dir) {
  paths::FileBytes file = paths::resolve_data_file(data_dir / "Local/Eng/Dialog_eng.bmd");
  return file.ok() ? std::move(file.bytes) : std::vector<std::uint8_t>{};
}

const std::vector<std::uint8_t>& dialog_table_bytes() {
  static engine::OnceCell<std::vector<std::uint8_t>> cell;
  return cell.get_or_init([] { return load_dialog_table_bytes(paths::data_dir()); });
}

BrandSkillIcons find_brand_skill_icons() {
  return {paths::interface_file_exists("TarnSkill37.OZT"), paths::interface_file_exists("TarnSkill29.OZT")};
}

const BrandSkillIcons& brand_skill_icons() {
  static engine::OnceCell<BrandSkillIcons> cell;
  return cell.get_or_init(find_brand_skill_icons);
}

}  // namespace orv::tables
