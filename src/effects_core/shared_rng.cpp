#include "effects_core/shared_rng.hpp"

#include <atomic>

namespace orv::effects {
namespace {
std::atomic<std::uint32_t> g_state{kSharedRngStart};
}

std::uint32_t shared_rng_next() {
  std::uint32_t x = g_state.load(std::memory_order_relaxed);
  while (!g_state.compare_exchange_weak(x, xorshift32(x), std::memory_order_relaxed)) {
  }
  return xorshift32(x);
}

float shared_rng_draw() { return static_cast<float>(shared_rng_next() % 10000u) / 10000.0f; }

std::uint32_t shared_rng_state() { return g_state.load(std::memory_order_relaxed); }

void shared_rng_reset(std::uint32_t state) { g_state.store(state, std::memory_order_relaxed); }

}  // namespace orv::effects
