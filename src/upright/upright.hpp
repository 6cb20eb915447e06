#pragma once
// The upright (portrait) layout's process-wide flags. The layout itself joins this module; until
// then nothing sets them and the desktop never sees them on.
#include "safe/safe_area.hpp"

#include <atomic>
#include <string_view>

namespace orv::upright {

// The portrait layout is on (the same flag the safe-area insets read).
inline bool upright_on() { return safe::portrait_layout(); }

namespace detail {
inline std::atomic<bool> g_upright_wide{false};
inline std::atomic<bool> g_upright_chat_view{false};
}  // namespace detail

// Whether the shorter side, in interface units, is at least 600.
inline bool upright_wide() { return detail::g_upright_wide.load(std::memory_order_relaxed); }
inline void set_upright_wide(bool on) { detail::g_upright_wide.store(on, std::memory_order_relaxed); }

// Least form of the upright layout's chat view: whether it shows the chat, and leaving it (the
// chat's close cross does), until the layout is built.
inline bool upright_chat_view() { return detail::g_upright_chat_view.load(std::memory_order_relaxed); }
inline void set_upright_chat_view(bool on) { detail::g_upright_chat_view.store(on, std::memory_order_relaxed); }
inline void leave_chat_view() { set_upright_chat_view(false); }

// The upright layout's interface scale: 0.5625 (0.75 on a wide screen) while it is on, else 1.
inline float upright_scale() { return !upright_on() ? 1.0f : upright_wide() ? 0.75f : 0.5625f; }

// The panes and part names of the chat view.
inline bool is_chat_view_part(std::string_view name) {
  return name == "chat_win" || name == "chat_body" || name == "chat_tray" || name == "chat_strip" || name == "chat_banner";
}

}  // namespace orv::upright
