#pragma once
// Game-data tables read once, on first use from any thread, and kept read-only for the run. A
// missing or unreadable file (or a missing data key) gives the empty value; nothing is logged.
#include "orv/tables/data_tables.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace orv::tables {

// "Local/MonsterSkill.bmd": every record its count names that is present.
MonsterSkillTable load_monster_skill_table(const std::filesystem::path& data_dir, const XorKey& key);
const MonsterSkillTable& monster_skill_table();

// "Local/ItemAddOption.bmd" unscrambled whole (key phase from the file's first byte): 16-byte
// records, the record of kind (group, index) at (group * 512 + index) * 16.
std::vector<std::uint8_t> load_item_add_option_bytes(const std::filesystem::path& data_dir, const XorKey& key);
const std::vector<std::uint8_t>& item_add_option_bytes();

// "Local/Eng/Dialog_eng.bmd" as stored; its 1024-byte records are unscrambled on each read (the
// quest dialogs, orv::quest::read_quest_record).
std::vector<std::uint8_t> load_dialog_table_bytes(const std::filesystem::path& data_dir);
const std::vector<std::uint8_t>& dialog_table_bytes();

// Whether the two brand skill icons "TarnSkill37.OZT" and "TarnSkill29.OZT" can be read from the
// game data's "Interface" folder (paths::interface_file_exists: the overlay's copy counts, letter
// case does not). The skill icon cells draw them instead of their sheet cells.
struct BrandSkillIcons {
  bool skill37 = false;
  bool skill29 = false;
};
// Looks now.
BrandSkillIcons find_brand_skill_icons();
// Looked up once a run.
const BrandSkillIcons& brand_skill_icons();

}  // namespace orv::tables
