#pragma once
// Zaldrin Castle's floor: the three rings that fall, as tile rectangles (x, y, width, height), and
// the map-object types that sink with each.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace orv::events {

struct TileRect {
  std::int32_t x, y, w, h;
};

inline constexpr std::array<std::array<TileRect, 4>, 3> kRings{{
    {{{23, 75, 22, 2}, {43, 77, 2, 32}, {23, 107, 20, 2}, {23, 77, 2, 30}}},
    {{{25, 77, 18, 2}, {41, 79, 2, 28}, {25, 105, 16, 2}, {25, 79, 2, 26}}},
    {{{27, 79, 14, 2}, {39, 81, 2, 24}, {27, 103, 12, 2}, {27, 81, 2, 22}}},
}};

// Ring 0 (the outer one): types 0..5 and 13..17; ring 1: 30..35; ring 2: 24..29.
constexpr bool sinks_with_ring(std::size_t ring, std::uint16_t type) {
  if (ring == 0) return type <= 5 || (type >= 13 && type <= 17);
  if (ring == 1) return type >= 30 && type <= 35;
  return ring == 2 && type >= 24 && type <= 29;
}

}  // namespace orv::events
