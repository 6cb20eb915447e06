#pragma once
// How each skill is aimed and sent (its use kind), and the states of the hero's four quick skills
// that the skill marks redraw from.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orv::player {

enum class UseKind : std::uint8_t { Target = 0, Buff = 1, Own = 2, AroundUs = 3, AtSpot = 4, Teleport = 5, Ally = 6, Nova = 7 };

// The skill file's use-type bytes by skill number, one per process, offered by the skill module
// when it starts; the first offer wins.
bool offer_skill_use_types(std::vector<std::uint8_t> types);

// The use kind of a skill, as every caller reads it: the fixed list, with the offered use-type
// bytes (none before they are offered).
UseKind skill_use_kind(std::uint16_t skill);
// The rule on a given byte table: the fixed list gives the kind; a skill whose byte in `use_types`
// is 1 or 3 counts as a buff when the list says around-us, at-spot or target.
UseKind skill_use_kind(std::uint16_t skill, std::span<const std::uint8_t> use_types);

// What the quick-slot states read of the skill record.
struct QuickSlotRecord {
  std::span<const std::uint16_t> learned;
  std::span<const std::uint16_t> greyed;
  std::array<std::optional<std::uint16_t>, 3> quick{};
  std::optional<std::uint16_t> fourth;
  bool command_skills = false;  // skills 120..123 count in the quick slots without being learned
};

// 0 usable, 1 greyed out, 2 no usable skill.
inline constexpr std::uint8_t kSlotUsable = 0, kSlotGreyed = 1, kSlotNone = 2;
using QuickSlotState = std::pair<std::uint16_t, std::uint8_t>;

// Quick slots 1..3, then the command slot (command `command` when `command_switch` is 1).
std::array<QuickSlotState, 4> quick_slot_states(const QuickSlotRecord& record, std::uint8_t command_switch,
                                                std::uint8_t command);

}  // namespace orv::player
