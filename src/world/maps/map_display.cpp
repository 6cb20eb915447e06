#include "world/maps/map_display.hpp"

#include "world/maps/map_records.hpp"

#include <algorithm>
#include <array>

namespace orv::world {

std::optional<std::uint16_t> map_group(std::uint16_t m) {
  const auto in = [m](std::uint16_t lo, std::uint16_t hi) { return m >= lo && m <= hi; };
  if (m == 9 || m == 32) return 9;
  if (in(11, 17) || m == 52) return 11;
  if (in(18, 23) || m == 53) return 18;
  if (in(24, 29) || m == 36) return 24;
  if (in(37, 39)) return 37;
  if (in(45, 50)) return 45;
  if (m == 57 || m == 58) return 57;
  if (m == 80 || m == 81) return 80;
  static constexpr std::array<std::uint16_t, 16> kOwnName{5, 8, 10, 30, 31, 33, 34, 40, 41, 42, 51, 56, 62, 63, 64, 79};
  if (std::ranges::find(kOwnName, m) != kOwnName.end()) return m;
  return std::nullopt;
}

std::string map_display_name(std::uint16_t map) {
  const std::optional<std::uint16_t> group = map_group(map);
  // The group names the game gives. The other rows' short names come with the map data; until
  // then a row reads as the world table's name of its first map (placeholder).
  switch (group.value_or(0)) {
    case 9: return "Ombrath Court";
    case 11: return "Skarvane Keep";
    case 18: return "Zaldrin Castle";
    case 24: return "Nethrine";
    case 34: return "Brennisk";
    default: break;
  }
  if (auto record = map_record(group.value_or(map)); record && !record->display_name.empty())
    return std::string(record->display_name);
  return "Unknown map";
}

}  // namespace orv::world
