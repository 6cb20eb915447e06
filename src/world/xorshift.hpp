#pragma once
// The timed randomness of the world's looks: a 32-bit xorshift step turned into a draw in 0..1.
// Seeded from a shared clock tick, clients that share a clock flicker alike.
#include <cstdint>

namespace orv::world {

constexpr std::uint32_t xorshift32(std::uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// (x mod 10000) / 10000.
constexpr float unit_draw(std::uint32_t x) { return static_cast<float>(x % 10000u) / 10000.0f; }

struct Xorshift32 {
  std::uint32_t state = 0;
  // Steps the state and draws from it.
  float next() {
    state = xorshift32(state);
    return unit_draw(state);
  }
};

}  // namespace orv::world
