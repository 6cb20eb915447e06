#pragma once
// The ambience's random numbers: each system keeps its own xorshift32 state with a fixed seed, so
// a map's ambient set is laid out the same way on every entry.
#include "world/xorshift.hpp"

#include <cstdint>

namespace orv::ambience {

using Rng = world::Xorshift32;

// A system's state starts at `seed` on its first run (while it is 0).
inline void seed_if_unset(Rng& rng, std::uint32_t seed) {
  if (rng.state == 0) rng.state = seed;
}

}  // namespace orv::ambience
