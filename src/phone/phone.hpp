#pragma once
// The phone's soft keyboard as the rest of the client sees it: whether it is up, the raise and
// lower requests other parts post with their reasons, the markers of the parts a tap on which
// keeps it up, and the login's put-away message. The phone app (src/phone_app) steers it; on a
// desktop without ORV_PHONE nothing raises it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::phone {

// Marks the text-input boxes the interface spawns, for the phone's typing board.
struct Entry {};
// A tap on such a part keeps the soft keyboard up (the chat window's banners, some hit areas).
struct Stay {};
// A chat-line part (the chat input box, the chat window's line areas): a tap on it raises the
// soft keyboard.
struct Line {};

// The login sends it with the login: the soft keyboard goes down.
struct PutAway {};

namespace detail {
inline std::atomic<bool> g_keyboard_shown{false};
struct Requests {
  std::mutex up_lock, down_lock;
  std::optional<std::string_view> up, down;
};
inline Requests g_requests;
}  // namespace detail

// The soft keyboard is up (never on a desktop without ORV_PHONE). Written once a frame by the
// phone app's steering.
inline bool keyboard_shown() { return detail::g_keyboard_shown.load(std::memory_order_relaxed); }
inline void set_keyboard_shown(bool up) { detail::g_keyboard_shown.store(up, std::memory_order_relaxed); }

// A slide of the soft keyboard as the phone platform announces it: when it starts (seconds of
// `slide_clock`), the keyboard's height at its start and at its end (logical pixels) and how long
// it takes (seconds).
struct KeyboardSlide {
  double start = 0.0;
  float from = 0.0f, to = 0.0f, duration = 0.0f;
};

namespace detail {
struct SlideRecord {
  std::mutex lock;
  std::optional<KeyboardSlide> slide;
  std::optional<float> resting;
};
inline SlideRecord g_slide;
}  // namespace detail

// The clock the slides are timed on.
inline double slide_clock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The phone platform's keyboard notifications store the slide that starts, and the height the
// keyboard rests at (none when it is unknown). A Linux desktop has no such notifications: nothing
// stores either, and callers keep their resting layout.
inline void store_keyboard_slide(const KeyboardSlide& slide) {
  std::scoped_lock lock(detail::g_slide.lock);
  detail::g_slide.slide = slide;
}
inline void store_keyboard_resting(std::optional<float> height) {
  std::scoped_lock lock(detail::g_slide.lock);
  detail::g_slide.resting = height;
}

// The soft keyboard's height along the stored slide while it has not ended, looking dt seconds
// ahead, eased out as a platform keyboard moves (fast at first, settling at its end); otherwise
// the stored resting height, or nothing.
inline std::optional<float> sheet_slide_offset(float dt) {
  const double now = slide_clock();
  std::scoped_lock lock(detail::g_slide.lock);
  const std::optional<KeyboardSlide>& slide = detail::g_slide.slide;
  if (slide && now < slide->start + slide->duration) {
    const double p = std::clamp((now + dt - slide->start) / slide->duration, 0.0, 1.0);
    const double eased = 1.0 - (1.0 - p) * (1.0 - p) * (1.0 - p);
    return static_cast<float>(slide->from + (slide->to - slide->from) * eased);
  }
  return detail::g_slide.resting;
}

// Ask for the soft keyboard up or down next frame, with a static reason for the log line; a
// later request replaces an unread one in the same slot.
inline void request_keyboard_up(std::string_view why) {
  std::scoped_lock lock(detail::g_requests.up_lock);
  detail::g_requests.up = why;
}
inline void request_keyboard_down(std::string_view why) {
  std::scoped_lock lock(detail::g_requests.down_lock);
  detail::g_requests.down = why;
}

struct Requested {
  std::optional<std::string_view> up, down;
};
// Reads and clears both slots (the steering, once a frame).
inline Requested take_keyboard_requests() {
  Requested out;
  {
    std::scoped_lock lock(detail::g_requests.up_lock);
    out.up = std::exchange(detail::g_requests.up, std::nullopt);
  }
  std::scoped_lock lock(detail::g_requests.down_lock);
  out.down = std::exchange(detail::g_requests.down, std::nullopt);
  return out;
}

}  // namespace orv::phone
