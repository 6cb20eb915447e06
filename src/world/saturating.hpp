#pragma once
// A float turned into a 32-bit count for the seeds and phases the map's effects derive from it.
#include <cstdint>

namespace orv::world {

// `v` truncated toward zero: 0 for NaN and anything not above 0, the largest value above its range.
inline std::uint32_t saturating_u32(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 4294967295.0f) return 4294967295u;
  return static_cast<std::uint32_t>(v);
}

}  // namespace orv::world
