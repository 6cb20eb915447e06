#pragma once
// The rules of a gate walked into, beside its table (path_areas.hpp): the level a class needs and
// the equipment rule some gates check.
#include <cstdint>
#include <optional>

namespace orv::player {

// The level a hero of the class needs: classes 4 and 5 two thirds of it, rounded down to even.
std::uint16_t gate_required_level(std::uint16_t row_level, std::int32_t class_number);

// The map whose entry rule the gate checks against the equipment (7 or 10), if any.
std::optional<std::uint16_t> gate_entry_map(std::uint16_t gate);

}  // namespace orv::player
