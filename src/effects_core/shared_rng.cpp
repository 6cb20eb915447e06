#include "effects_core/shared_rng.hpp"

#include <thread>

namespace orv::effects {
namespace {

// One plain state, owned by the thread that draws first (the main thread: every system runs
// there), so the draws of a frame come in the fixed order of its systems. A draw from any other
// thread never touches it: that thread gets its own sequence, and the shared one stays the same.
std::uint32_t g_state = kSharedRngStart;

bool on_owner_thread() {
  static const std::thread::id owner = std::this_thread::get_id();
  return std::this_thread::get_id() == owner;
}

std::uint32_t& state_for_this_thread() {
  thread_local std::uint32_t stray = kSharedRngStart;
  return on_owner_thread() ? g_state : stray;
}

}  // namespace

std::uint32_t shared_rng_next() {
  std::uint32_t& state = state_for_this_thread();
  state = xorshift32(state);
  return state;
}

float shared_rng_draw() { return static_cast<float>(shared_rng_next() % 10000u) / 10000.0f; }

std::uint32_t shared_rng_state() { return state_for_this_thread(); }

void shared_rng_reset(std::uint32_t state) { state_for_this_thread() = state; }

}  // namespace orv::effects
