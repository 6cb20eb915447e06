#pragma once
// The touch controls' process-wide values that the interface reads on every screen: whether the
// touch controls are in force, how far the bottom bar has slid away, and the finger zoom that
// grows small windows under a finger. Dormant on the desktop (nothing sets touch_active there).
#include "canvas/canvas.hpp"

#include <atomic>
#include <cstdint>

namespace orv::touch {

namespace detail {
inline std::atomic<bool> g_touch_active{false};
inline std::atomic<float> g_bar_slide{0.0f};
inline std::atomic<bool> g_bar_down{false};
inline std::atomic<std::uint8_t> g_quick_slot_choice{255};
}  // namespace detail

// True while the touch controls are in force (their main system sets it each frame).
inline bool touch_active() { return detail::g_touch_active.load(std::memory_order_relaxed); }
inline void set_touch_active(bool on) { detail::g_touch_active.store(on, std::memory_order_relaxed); }

// 0 the bottom bar shown .. 1 slid off screen.
inline float bar_slide() { return detail::g_bar_slide.load(std::memory_order_relaxed); }
inline void set_bar_slide(float s) { detail::g_bar_slide.store(s, std::memory_order_relaxed); }

// The touch bar put away by the bar tab: the HUD slides the bottom bar off while it is set.
inline bool touch_bar_down() { return detail::g_bar_down.load(std::memory_order_relaxed); }
inline void set_touch_bar_down(bool down) { detail::g_bar_down.store(down, std::memory_order_relaxed); }

// The bottom bar slides away by itself while the game shares the screen: the upright layout, or
// the phone's upright chat view beside a split chat column.
bool bar_away_wanted();
// The bottom bar is out of the way: put away by the bar tab, or slid away by itself.
bool bar_out_of_the_way();

// The touch controls' quick-slot choice: 0..2 while the skill list was opened to fill that quick
// slot, any larger value otherwise.
inline std::uint8_t quick_slot_choice() { return detail::g_quick_slot_choice.load(std::memory_order_relaxed); }
inline void set_quick_slot_choice(std::uint8_t k) { detail::g_quick_slot_choice.store(k, std::memory_order_relaxed); }

// The zoom that enlarges the canvas rectangle (x0, y0)-(x1, y1) by `scale` (at least 1, at most
// 394.68 / its height) and keeps it inside the canvas above the bottom bar: mapping each corner c
// to p + (c - p) * s gives the enlarged rectangle.
canvas::Zoom finger_zoom(const canvas::Virt& rect, float scale);

}  // namespace orv::touch
