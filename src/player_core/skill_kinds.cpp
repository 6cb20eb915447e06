/*
 * Sorts skills into use kinds and works out the states of the four quick slots. A fixed switch
 * gives the kind, and the use-type bytes, kept in a process-wide cell, can turn some kinds into
 * Buff. The slot states come from the record and arguments alone.
 */
#include "player_core/skill_kinds.hpp"

#include "engine/os/once_cell.hpp"

#include <algorithm>
#include <utility>

namespace orv::player {

namespace {

UseKind listed_kind(std::uint16_t n) {
  switch (n) {
    case 16: case 26: case 27: case 28: return UseKind::Buff;
    case 18: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 48: case 63:
    case 64: case 77: return UseKind::Own;
    case 8: case 9: case 10: case 12: case 14: case 24: case 41: case 42: case 52: case 55: case 56: case 62:
    case 65: case 76: case 78: case 238: return UseKind::AroundUs;
    case 5: case 13: case 38: case 39: return UseKind::AtSpot;
    case 6: return UseKind::Teleport;
    case 15: return UseKind::Ally;
    case 40: case 58: return UseKind::Nova;
    default: return UseKind::Target;
  }
}

bool has(std::span<const std::uint16_t> list, std::uint16_t n) { return std::find(list.begin(), list.end(), n) != list.end(); }

::engine::OnceCell<std::vector<std::uint8_t>>& use_types_cell() {
  static ::engine::OnceCell<std::vector<std::uint8_t>> cell;
  return cell;
}

// Empty until the bytes are offered, so every skill then keeps its listed kind. The span points
// into the static cell and copies nothing.
std::span<const std::uint8_t> skill_use_types() {
  const std::vector<std::uint8_t>* types = use_types_cell().get();
  return types ? std::span<const std::uint8_t>(*types) : std::span<const std::uint8_t>();
}

}  // namespace

bool offer_skill_use_types(std::vector<std::uint8_t> types) { return use_types_cell().set(std::move(types)); }

UseKind skill_use_kind(std::uint16_t skill) { return skill_use_kind(skill, skill_use_types()); }

UseKind skill_use_kind(std::uint16_t skill, std::span<const std::uint8_t> use_types) {
  const UseKind k = listed_kind(skill);
  // Own, Teleport, Ally and Nova keep their kind whatever the byte says. With byte 1, skill 5 goes
  // from AtSpot to Buff, but skill 6 stays Teleport. A skill past the end of the table keeps its
  // listed kind.
  const bool widenable = k == UseKind::AroundUs || k == UseKind::AtSpot || k == UseKind::Target;
  if (widenable && skill < use_types.size() && (use_types[skill] == 1 || use_types[skill] == 3)) return UseKind::Buff;
  return k;
}

std::array<QuickSlotState, 4> quick_slot_states(const QuickSlotRecord& record, std::uint8_t command_switch,
                                                std::uint8_t command) {
  std::array<QuickSlotState, 4> out{};
  const auto grey_state = [&](std::uint16_t s) { return has(record.greyed, s) ? kSlotGreyed : kSlotUsable; };
  for (std::size_t k = 0; k < 3; ++k) {
    if (!record.quick[k]) {
      out[k] = {0, kSlotNone};
      continue;
    }
    const std::uint16_t s = *record.quick[k];
    const bool counts = has(record.learned, s) || (record.command_skills && s >= 120 && s <= 123);
    // A skill that does not count keeps its number but is marked as none, unlike an empty slot,
    // which reports skill 0.
    out[k] = {s, counts ? grey_state(s) : kSlotNone};
  }
  if (command_switch == 1) {
    // The command slot takes precedence over the record's fourth skill: command 2 gives skill 122.
    // Neither is checked against the learned list, only against the greyed one.
    const auto s = static_cast<std::uint16_t>(120 + command);
    out[3] = {s, grey_state(s)};
  } else if (record.fourth) {
    out[3] = {*record.fourth, grey_state(*record.fourth)};
  } else {
    out[3] = {0, kSlotNone};
  }
  return out;
}

}  // namespace orv::player
