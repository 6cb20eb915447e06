#pragma once
// The canvas y of the pet panel's lower edge, written by the HUD's pet panel on the frame loop and
// read by the interface's covered areas, which take no game-view clicks above it.
#include <atomic>

namespace orv::hud {

namespace detail {
inline std::atomic<float> g_pet_panel_bottom{25.0f};
}  // namespace detail

inline float pet_panel_bottom() { return detail::g_pet_panel_bottom.load(std::memory_order_relaxed); }
inline void set_pet_panel_bottom(float y) { detail::g_pet_panel_bottom.store(y, std::memory_order_relaxed); }

}  // namespace orv::hud
