#pragma once
// Skill names by skill number, read once from "Local/Eng/skill_eng.bmd": 88-byte records, at most
// 650, each name the first 32 bytes XORed with the data files' 3-byte key, up to the first byte
// that deciphers to 0. Two process-wide lists come from the file: the names as the skill table
// reads them (skill_names, which skill_name shows) and the name-only table with the white space
// around each name removed (skill_name_table).
#include "orv/bytes/chain_cipher.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::item_info {

inline constexpr std::size_t kSkillRecordSize = 88;
inline constexpr std::size_t kSkillNameBytes = 32;
inline constexpr std::size_t kMaxSkills = 650;

using SkillNames = std::vector<std::string>;

// A record's name from its deciphered bytes: those before the first zero byte among the first 32
// (all 32 without one), as UTF-8 with each invalid sequence replaced; nothing else is changed.
// The skill table reads its names with it too.
std::string skill_record_name(std::span<const std::uint8_t> deciphered);

// Every record's name as skill_record_name reads it.
SkillNames parse_skill_names(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key);
// The same names with the white space at both ends removed (a space inside a name stays).
SkillNames parse_skill_name_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key);
// Empty when the file cannot be read.
SkillNames load_skill_names_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key);
SkillNames load_skill_name_table_from(const std::filesystem::path& data_dir, const orv::bmd::XorKey& key);

// The process-wide lists, each read by its first caller from the configured data folder. Each
// provide_ call uses the given list instead; false when that list was already made.
const SkillNames& skill_names();
bool provide_skill_names(SkillNames names);
const SkillNames& skill_name_table();
bool provide_skill_name_table(SkillNames names);

// The names of skills 29 and 37, which the game gives itself whatever the file holds.
std::optional<std::string_view> built_in_skill_name(std::uint16_t skill);

// The name of a skill, as every feature shows it: the built-in name of 29 and 37, else its entry
// of skill_names (empty past the end of the list).
std::string skill_name(std::uint16_t skill);

}  // namespace orv::item_info
