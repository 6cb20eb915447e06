/*
 * Builds the table that explains each buff and answers look-ups in it by number. The first look-up
 * decodes the data file, lays the built-in rows over the file's rows, then shortens the scroll
 * lines. The order matters, since each step overrides what the one before it left. The result sits
 * in one process-wide cell, so a table handed in by provide_buff_effects counts only if it arrives
 * before the first look-up.
 */
#include "item_info/buff_effects.hpp"

#include "engine/os/once_cell.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/text.hpp"

#include <initializer_list>
#include <string_view>

namespace orv::item_info {
namespace {

struct BuiltinBuff {
  std::uint8_t number;
  std::string_view name;
  // An initializer_list owns nothing; the array behind it lives as long as the row it initialises,
  // which here is the whole run because the rows are static.
  std::initializer_list<std::string_view> lines;
};

const BuiltinBuff kBuiltinBuffs[] = {
    {41, "Golden Member", {"EXP +35%", "Item drop +15%", "Pelk +25%"}},
    {121, "Lucky Clover", {"Event boxes from monsters +50%"}},
    {11, "Ale", {"Attack speed +20"}},
    {89, "Golden Cowbell", {"A Golden Tarn may come while you hunt", "Only you and your party can hit it"}},
    {90, "Taunt", {"Monsters near you go for you before your party"}},
    {91, "Dread", {"Monsters take 8% more damage from you", "Near Xelvorn's Hunger"}},
    {92, "Nethrine's Veil", {"8% less damage from monsters", "Near Xelvorn's Vigil"}},
    {93, "Xelvorn's Echo", {"10% chance a hit on a monster strikes again for 50%"}},
    {94, "Undying Pact", {"Survive one killing blow from a monster", "Then heal 25% HP, no damage for 2 seconds"}},
    {97, "Undying", {"Monsters can't hurt you for 2 seconds"}},
};

struct ScrollLine {
  std::uint8_t number;
  std::string_view line;
};

const ScrollLine kScrollLines[] = {
    {44, "Attack speed +15"},
    {45, "Defense +20%, down to +10% at level 220 (monsters only, no PvP)"},
    {46, "Attack power +20%, down to +10% at level 220 (monsters only, no PvP)"},
    {47, "Wizardry +20%, down to +10% at level 220 (monsters only, no PvP)"},
    {48, "Max HP +20%"},
    {49, "Max MP +20%"},
};

engine::OnceCell<BuffEffects>& buff_cell() {
  static engine::OnceCell<BuffEffects> cell;
  return cell;
}

}  // namespace

BuffEffects complete_buff_effects(const orv::tables::BuffEffectTable& file_rows) {
  BuffEffects table;
  for (const auto& [number, entry] : file_rows) {
    // The table's key is 8 bits wide: without this check, file row 297 would wrap to 41 and land
    // on another buff.
    if (number > 255) continue;
    BuffEffect row{entry.name, entry.description, entry.extra};
    for (std::string& line : row.lines) line = shell::replace_all(std::move(line), "Manna", "Mana");
    table[static_cast<std::uint8_t>(number)] = std::move(row);
  }
  // A built-in row replaces the file's row whole, name and kind included, and its kind is 0.
  for (const BuiltinBuff& b : kBuiltinBuffs) {
    BuffEffect row{std::string(b.name), {}, 0};
    for (std::string_view line : b.lines) row.lines.emplace_back(line);
    table[b.number] = std::move(row);
  }
  // Only the lines change; the name and kind stay the file's. The find keeps a scroll that the
  // file lacks from becoming a nameless row.
  for (const ScrollLine& s : kScrollLines)
    if (auto it = table.find(s.number); it != table.end()) it->second.lines = {std::string(s.line)};
  return table;
}

BuffEffects read_buff_effects() {
  orv::tables::BuffEffectTable rows;
  // Without a key the file is not opened, and the empty rows still go through the completion
  // below.
  if (const auto key = orv::bmd::data_xor_key_from_settings()) {
    const paths::FileBytes file = paths::resolve_data_file(paths::data_dir() / "Local/Eng/BuffEffect_eng.bmd");
    if (file.ok()) rows = orv::tables::read_buff_effect_file(file.bytes, *key);
  }
  return complete_buff_effects(rows);
}

const BuffEffects& buff_effects() { return buff_cell().get_or_init(read_buff_effects); }

const BuffEffect* buff_effect(std::uint8_t number) {
  const BuffEffects& table = buff_effects();
  const auto it = table.find(number);
  return it == table.end() ? nullptr : &it->second;
}

bool provide_buff_effects(BuffEffects table) { return buff_cell().set(std::move(table)); }

}  // namespace orv::item_info
