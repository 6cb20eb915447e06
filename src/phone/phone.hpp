#pragma once
// The phone platform's typing board and app hooks live here on phones; on the desktop the plugin
// only takes its place in the start-up order.
#include "engine/core/app.hpp"

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::phone {

// Marks the text-input boxes the interface spawns, for the phone's typing board.
struct Entry {};
// Marks a node the phone app leaves in place when it puts its own screens up (the whisper banner).
struct Stay {};

struct PhonePlugin {
  void build(engine::App&) {}
};

namespace detail {
inline std::atomic<bool> g_keyboard_up{false};
struct Reasons {
  std::mutex up_lock, down_lock;
  std::optional<std::string_view> up, down;
};
inline Reasons g_reasons;
}  // namespace detail

// Least form of the phone app's keyboard flag: the on-screen keyboard is up (never on a desktop).
inline bool keyboard_up() { return detail::g_keyboard_up.load(std::memory_order_relaxed); }
inline void set_keyboard_up(bool up) { detail::g_keyboard_up.store(up, std::memory_order_relaxed); }

// Least form of the phone app's keyboard slide: the keyboard's height along a slide that runs,
// looking dt seconds ahead. Only the phone platform's keyboard notifications feed it; on a
// desktop it yields nothing.
inline std::optional<float> sheet_slide_offset(float /*dt*/) { return std::nullopt; }

// Why the on-screen keyboard goes up or down next, for the phone app's log line: a static text
// each, a later reason replacing an unread one. take_keyboard_reasons reads and clears both.
inline void note_keyboard_up_reason(std::string_view why) {
  std::scoped_lock lock(detail::g_reasons.up_lock);
  detail::g_reasons.up = why;
}
inline void note_keyboard_down_reason(std::string_view why) {
  std::scoped_lock lock(detail::g_reasons.down_lock);
  detail::g_reasons.down = why;
}
inline std::pair<std::optional<std::string_view>, std::optional<std::string_view>> take_keyboard_reasons() {
  std::pair<std::optional<std::string_view>, std::optional<std::string_view>> out;
  {
    std::scoped_lock lock(detail::g_reasons.up_lock);
    out.first = std::exchange(detail::g_reasons.up, std::nullopt);
  }
  std::scoped_lock lock(detail::g_reasons.down_lock);
  out.second = std::exchange(detail::g_reasons.down, std::nullopt);
  return out;
}

}  // namespace orv::phone
