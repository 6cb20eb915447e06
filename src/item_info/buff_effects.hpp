#pragma once
// The buff-effect table: per buff number a name, the lines that explain the buff and a kind byte
// (the HUD shows kinds 0 and 1). Read once from "Local/Eng/BuffEffect_eng.bmd", then corrected
// and completed with the rows the client builds in (its own events' and items' buffs).
#include "orv/tables/data_tables.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::item_info {

struct BuffEffect {
  std::string name;
  std::vector<std::string> lines;
  std::uint8_t kind = 0;
  friend bool operator==(const BuffEffect&, const BuffEffect&) = default;
};

using BuffEffects = std::unordered_map<std::uint8_t, BuffEffect>;

// The file's rows (may be empty) with "Manna" made "Mana" in every line, the built-in rows put
// over them, and the shorter lines of the stat-scroll buffs that the file describes.
BuffEffects complete_buff_effects(const orv::tables::BuffEffectTable& file_rows);

// The table read afresh from the configured data folder and completed; a missing or unreadable
// file gives the built-in rows alone, without a word.
BuffEffects read_buff_effects();
// The process-wide table, built by the first look-up from the configured data folder.
const BuffEffects& buff_effects();
// The row of a buff number, or nothing.
const BuffEffect* buff_effect(std::uint8_t number);
// Uses `table` as the process-wide table; false when it was already made (tools, tests).
bool provide_buff_effects(BuffEffects table);

}  // namespace orv::item_info
