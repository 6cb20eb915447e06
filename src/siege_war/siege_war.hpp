#pragma once
// The siege war's process-wide flag: while it is on, Tab opens the siege war's own frame and the
// map stays shut. The siege war itself joins this module.
#include <atomic>

namespace orv::siege_war {

namespace detail {
inline std::atomic<bool> g_siege_war_on{false};
}  // namespace detail

inline bool siege_war_on() { return detail::g_siege_war_on.load(std::memory_order_relaxed); }
inline void set_siege_war_on(bool on) { detail::g_siege_war_on.store(on, std::memory_order_relaxed); }

}  // namespace orv::siege_war
