/*
 * Expands a small table row into a full set of worn gear, and prints such gear as text. A row
 * gives the hands and wings as separate pieces but one index and level for the five armour pieces,
 * and the lookup fills these in slot by slot.
 */
#include "actors/looks/npc_looks.hpp"

#include <fmt/format.h>

#include <array>
#include <string>

namespace orv::actors {
namespace {

struct NpcPiece {
  std::uint8_t group;
  std::uint16_t index;
  std::uint8_t level;
};

struct NpcLookRow {
  std::uint16_t number;
  float scale;
  std::optional<NpcPiece> right, left;
  std::uint16_t armour_index;  // helm, armour, pants, gloves and boots share index and level
  std::uint8_t armour_level;
  std::optional<NpcPiece> wings;
  bool always_armed;
};


const std::array<NpcLookRow, 6> kNpcLookRows{{
    {34, 0.9f, NpcPiece{5, 5, 0}, NpcPiece{6, 14, 0}, 3, 9, std::nullopt, false},
    {229, 0.9f, NpcPiece{3, 7, 8}, std::nullopt, 9, 7, std::nullopt, false},
    {247, 0.9f, NpcPiece{4, 11, 0}, NpcPiece{4, 7, 0}, 9, 0, std::nullopt, false},
    {249, 0.9f, NpcPiece{3, 7, 0}, std::nullopt, 9, 0, std::nullopt, false},
    {257, 1.0f, std::nullopt, std::nullopt, 24, 13, NpcPiece{12, 3, 0}, true},
    {371, 0.9f, std::nullopt, std::nullopt, 9, 0, std::nullopt, false},
}};

GearSlot worn(const NpcPiece& p) { return GearSlot{p.index, p.group, p.level, 0, 0}; }

}  // namespace

std::optional<NpcLook> npc_player_look(std::uint16_t number) {
  for (const NpcLookRow& row : kNpcLookRows) {
    if (row.number != number) continue;
    NpcLook look;
    look.scale = row.scale;
    look.always_armed = row.always_armed;
    if (row.right) look.gear[0] = worn(*row.right);
    if (row.left) look.gear[1] = worn(*row.left);
    // Helm to boots are slots 2 to 6 and groups 7 to 11, so both count up with k: for number 34
    // the helm is 7/3+9 and the boots are 11/3+9.
    for (std::size_t k = 0; k < 5; ++k)
      look.gear[2 + k] = worn(NpcPiece{static_cast<std::uint8_t>(7 + k), row.armour_index, row.armour_level});
    if (row.wings) look.gear[7] = worn(*row.wings);
    return look;
  }
  return std::nullopt;
}

// For number 371 this gives "7/9+0 8/9+0 9/9+0 10/9+0 11/9+0"; the empty hands add no space.
std::string gear_text(const GearLook& gear) {
  std::string out;
  for (const GearSlot& s : gear.slots) {
    if (!s.present()) continue;
    if (!out.empty()) out += ' ';
    out += fmt::format("{}/{}+{}", s.group, s.index, s.level);
  }
  return out;
}

}  // namespace orv::actors
