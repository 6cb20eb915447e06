/*
 * Keeps two process-wide values that threads can read and set without a lock; relaxed order makes
 * each access atomic but orders no other memory.
 */
#include "dev_core/input_records.hpp"

#include <atomic>

namespace orv::dev {
namespace {
std::atomic<bool> g_minimized{false};
std::atomic<float> g_strike{0.0f};
}  // namespace

bool window_minimized() { return g_minimized.load(std::memory_order_relaxed); }
void set_window_minimized(bool on) { g_minimized.store(on, std::memory_order_relaxed); }
float bot_strike_time() { return g_strike.load(std::memory_order_relaxed); }
void set_bot_strike_time(float secs) { g_strike.store(secs, std::memory_order_relaxed); }

}  // namespace orv::dev
