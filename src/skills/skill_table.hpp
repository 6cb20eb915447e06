#pragma once
// Reading the skill table "Local/Eng/skill_eng.bmd": 88-byte records, one per skill number, at
// most 650, each byte XORed with the data files' 3-byte key by its position in the record mod 3.
#include "orv/bytes/chain_cipher.hpp"
#include "skills_core/skills.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orv::skills {

inline constexpr std::size_t kSkillRecordSize = 88;
inline constexpr std::size_t kMaxSkills = 650;

// Asked once per record that depends on it (tier 12 lengthens the range of skills 24, 51, 52).
using ContentGate = std::function<bool(std::uint8_t tier)>;

// The records of a whole file, overrides applied. A trailing partial record is ignored.
std::vector<SkillRecord> parse_skill_table(std::span<const std::uint8_t> file, const orv::bmd::XorKey& key,
                                           const ContentGate& content);
// Empty when the file cannot be read or the key setting is malformed.
std::vector<SkillRecord> load_skill_table(const std::filesystem::path& data_dir, const ContentGate& content);

// The energy a hero needs to cast the skill; `class_number` is the class as Stats holds it (1
// Kaelith, 2 Sterrick, ...), as the cast flow and the greying count it.
std::uint32_t energy_needed(const SkillRecord& record, std::uint8_t class_number);

}  // namespace orv::skills
