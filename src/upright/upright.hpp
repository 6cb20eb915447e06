#pragma once
// The upright (portrait) layout's process-wide flags. The layout itself joins this module; until
// then nothing sets them and the desktop never sees them on.
#include "safe/safe_area.hpp"

#include <atomic>

namespace orv::upright {

// The portrait layout is on (the same flag the safe-area insets read).
inline bool upright_on() { return safe::portrait_layout(); }

namespace detail {
inline std::atomic<bool> g_upright_wide{false};
}  // namespace detail

// Whether the shorter side, in interface units, is at least 600.
inline bool upright_wide() { return detail::g_upright_wide.load(std::memory_order_relaxed); }
inline void set_upright_wide(bool on) { detail::g_upright_wide.store(on, std::memory_order_relaxed); }

}  // namespace orv::upright
