/*
 * Pure rules on gate and class numbers, with no state of their own.
 */
#include "player_core/gates.hpp"

namespace orv::player {

std::uint16_t gate_required_level(std::uint16_t row_level, std::int32_t class_number) {
  // Division comes first, so the remainder is lost: 50 gives 16 * 2 = 32, not 33.
  if (class_number == 4 || class_number == 5) return static_cast<std::uint16_t>(row_level / 3 * 2);
  return row_level;
}

std::optional<std::uint16_t> gate_entry_map(std::uint16_t gate) {
  if ((gate >= 45 && gate <= 49) || gate == 55 || gate == 56) return 7;
  if (gate >= 62 && gate <= 65) return 10;
  return std::nullopt;
}

}  // namespace orv::player
