#pragma once
// The upright (portrait) layout's process-wide flags and the small answers every layout helper
// asks of them: the window's logical size once the upright layout has the top of the screen,
// whether the tablet split column or the upright layout may apply, whether the game shares the
// screen and how much of it the game view has. The layout's systems live in src/upright;
// on the desktop nothing sets the flags.
#include "safe/safe_area.hpp"

#include <glm/vec2.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::upright {

// The portrait layout is on (the same flag the safe-area insets read).
inline bool upright_on() { return safe::portrait_layout(); }

namespace detail {
inline std::atomic<bool> g_upright_wide{false};
inline std::atomic<bool> g_chat_view_on{false};
inline std::atomic<float> g_upright_factor{1.0f};
}  // namespace detail

// Chosen on entering the upright layout: the shorter side, in interface units, was at least 600
// (a tablet: a 4:3 top view; else 16:9).
inline bool upright_wide() { return detail::g_upright_wide.load(std::memory_order_relaxed); }
inline void set_upright_wide(bool on) { detail::g_upright_wide.store(on, std::memory_order_relaxed); }

// The top view's height per width while upright (0.75 or 0.5625), 1 otherwise.
inline float upright_factor() { return detail::g_upright_factor.load(std::memory_order_relaxed); }
inline void set_upright_factor(float f) { detail::g_upright_factor.store(f, std::memory_order_relaxed); }

// The upright chat view: the chat window fills the lower screen under a landscape game view.
inline bool chat_view_on() { return detail::g_chat_view_on.load(std::memory_order_relaxed); }
// Swaps the flag; true when this call changed it (only that caller logs).
inline bool swap_chat_view(bool on) { return detail::g_chat_view_on.exchange(on) != on; }
// The chat window's X: the only way the player leaves the chat view in the world.
void leave_chat_view();
// On leaving the world: the next world opens in the game view.
void end_chat_view();

// The upright layout's interface scale: 0.5625 (0.75 on a wide screen) while it is on, else 1.
inline float upright_scale() { return !upright_on() ? 1.0f : upright_wide() ? 0.75f : 0.5625f; }

// The panes and part names of the chat view (exact names).
inline bool is_chat_view_part(std::string_view name) {
  return name == "chat_win" || name == "chat_body" || name == "chat_tray" || name == "chat_strip" || name == "chat_banner";
}

// The window in logical pixels; while upright the height is capped at the top view's (the width
// times 0.75 or 0.5625, rounded), which everything sized by it sees as the window.
glm::vec2 logical_size(std::uint32_t physical_width, std::uint32_t physical_height, float scale);

// The tablet split column: ORV_PHONE, a shorter logical side of at least 600 and the tablet
// layout mode on (1) or automatic (2).
bool tablet_split_on(std::uint8_t tablet_mode, glm::vec2 logical);
// The upright layout may apply: on a phone-sized screen with the upright option on and the
// tablet mode not forced on; on a tablet as tablet_split_on says.
bool upright_applies(std::uint8_t tablet_mode, bool upright_option, glm::vec2 logical);

// The phone's own keys and sheet step aside: the upright layout, or the upright chat view with
// the soft keyboard taking room.
bool phone_sheet_up();
// The game shares the screen: upright, or the chat view in the phone layout beside a split column.
bool split_view_on();
// The logical size of the part of the window the game view has.
glm::vec2 game_view_size(std::uint32_t physical_width, std::uint32_t physical_height, float scale);

// A viewport change's log text: the text and, with a viewport, " (WxH of TWxTH)".
std::string describe_world_view(std::string_view text, std::optional<glm::uvec2> viewport, glm::uvec2 target);

}  // namespace orv::upright
