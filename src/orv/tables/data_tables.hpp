#pragma once
// The buff-effect and monster-skill tables: records scrambled with the data files' 3-byte XOR
// key, restarted at each record's first byte.
#include "orv/bytes/chain_cipher.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::tables {

using orv::bmd::XorKey;

inline constexpr std::size_t kBuffRecordSize = 158;
inline constexpr std::size_t kMonsterSkillRecordSize = 48;

struct BuffEffectEntry {
  std::string name;                      // UTF-8 from Latin-1
  std::vector<std::string> description;  // split at "/", "%%" made "%"; at least one line
  std::uint8_t extra = 0;                // the byte at record offset 55, as read
};

using BuffEffectTable = std::unordered_map<std::uint16_t, BuffEffectEntry>;  // buff number 0..255
using MonsterSkillTable = std::unordered_map<std::int16_t, std::vector<std::int32_t>>;

// Records in the buff-effect file: the smaller of its count and the whole records present.
std::size_t buff_effect_record_count(std::span<const std::uint8_t> file);

// Fills the table from records of record_size bytes (at least 158) starting at records[0];
// records past the bytes present, or numbered 256 or more, are skipped; a later record wins.
void parse_buff_effect_records(BuffEffectTable& table, std::span<const std::uint8_t> records,
                               std::size_t record_size, std::size_t record_count, const XorKey& key);
// The whole "Local/Eng/BuffEffect_eng.bmd" file.
BuffEffectTable read_buff_effect_file(std::span<const std::uint8_t> file, const XorKey& key);

// Record count of the monster-skill file (a negative count is 0; fewer than 4 bytes is 0).
std::size_t monster_skill_record_count(std::span<const std::uint8_t> file);
// Records first..end (exclusive) of the "Local/MonsterSkill.bmd" file; a record cut off ends the
// reading. The key is the monster number's low 16 bits; a later record wins.
void read_monster_skill_table(MonsterSkillTable& table, std::span<const std::uint8_t> file, std::size_t first,
                              std::size_t end, const XorKey& key);

}  // namespace orv::tables
