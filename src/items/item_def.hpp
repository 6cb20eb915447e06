#pragma once
// The built-in definition of every item kind: its display name and base numbers. Read by names,
// descriptions, requirements, prices, bag placement and many per-frame systems, so it is
// constant data behind a constant-time lookup.
//
// The compiled-in rows leave many names empty; the game data's item name table
// (kItemNameTableFile, see shell/name_table.hpp for its format: "group index name" lines) gives
// those kinds their names. install_item_tables reads it once at start-up.
#include "shell/name_table.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orv::items {

struct ItemDef {
  std::string_view name;
  std::uint16_t damage_min = 0;
  std::uint16_t damage_max = 0;
  std::uint16_t req_strength = 0;
  std::uint16_t req_agility = 0;
  std::uint16_t req_energy = 0;
  std::uint16_t req_vitality = 0;
  std::uint16_t req_command = 0;      // not scaled by the item level
  std::uint16_t req_level = 0;
  std::uint16_t level = 0;            // base of requirement scaling, prices and bonuses
  std::uint16_t durability = 0;       // 0 for staffs, which use magic_durability
  std::uint16_t magic_durability = 0;
  std::uint16_t attack_speed = 0;
  std::uint16_t magic_power = 0;
  std::uint16_t defense = 0;
  std::uint16_t defense_rate = 0;
  std::uint16_t moving_speed = 0;
  std::uint16_t skill = 0;            // 0 = none
  std::array<std::uint8_t, 7> classes{};      // per class: 0 none, 1..3 the lowest stage
  std::array<std::uint8_t, 7> resistances{};  // per element
  std::uint8_t wing_tier = 0;
  std::uint8_t bonus_stat = 0;        // stat an ancient copy's bonus raises, 0 none
  bool two_handed = false;
};

inline constexpr std::string_view kItemNameTableFile = "Local/item_names.txt";

// The item name table in the given game-data folder (empty when the file is missing or bad).
shell::NameTable load_item_name_table(const std::filesystem::path& data_dir);
// The table item_def takes a name from where the compiled row's name is empty. Set it before the
// systems run: it is read without a lock.
void set_item_name_table(shell::NameTable table);

// The kind's definition, its name from the item name table when the compiled row has none;
// nothing for a group above 15 or an index the group does not define.
// No allocation, no lock.
std::optional<ItemDef> item_def(std::uint8_t group, std::uint16_t index);

// Whether a defined kind's row is still a placeholder (its numbers were not supplied).
bool item_def_is_placeholder(std::uint8_t group, std::uint16_t index);

// Number of defined kinds.
std::size_t item_def_count();

}  // namespace orv::items
