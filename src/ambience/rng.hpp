#pragma once
// The ambience's random numbers: each system keeps its own xorshift32 state with a fixed seed, so
// a map's ambient set is laid out the same way on every entry.
#include <cstdint>

namespace orv::ambience {

inline std::uint32_t xorshift_step(std::uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

struct Rng {
  std::uint32_t state = 0;
  // A draw in [0, 1) in steps of 1/10000.
  float draw() {
    state = xorshift_step(state);
    return static_cast<float>(state % 10000u) / 10000.0f;
  }
  // Starts at `seed` when the state is 0 (a system's first run).
  void seed_if_unset(std::uint32_t seed) {
    if (state == 0) state = seed;
  }
};

}  // namespace orv::ambience
