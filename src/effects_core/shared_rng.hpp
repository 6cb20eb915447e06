#pragma once
// The one process-wide random generator the effect and actor systems draw from, in frame order.
// It is drawn on the main thread only (systems run there one after another), so the sequence of
// draws is the fixed order of the systems and of the draws inside each; nothing locks it.
#include <cstdint>

namespace orv::effects {

inline constexpr std::uint32_t kSharedRngStart = 0x9E3779B9u;

// One xorshift32 step: x ^= x << 13; x ^= x >> 17; x ^= x << 5.
constexpr std::uint32_t xorshift32(std::uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// Steps the shared state and returns the new value.
std::uint32_t shared_rng_next();
// A draw in [0, 1): (x mod 10000) / 10000 of the next value.
float shared_rng_draw();
// The state as it stands (tests and replays).
std::uint32_t shared_rng_state();
// Puts the state back to `state` (tests and replays).
void shared_rng_reset(std::uint32_t state = kSharedRngStart);

}  // namespace orv::effects
