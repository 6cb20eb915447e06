#pragma once
// Where the phone layout's round touch buttons sit: the main (attack and current-skill) button,
// the three quick-slot buttons arched above it, and the touch controls' other buttons. Centres are
// window positions in logical pixels. The hit tests answer no outside the phone layout, so all of
// this is dormant on the desktop.
#include "ui/canvas_placement.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace orv::skills {

// What the placement reads of the window and the layout.
struct TouchLayout {
  float inset_left = 0.0f, inset_top = 0.0f, inset_right = 0.0f;  // inset_offset
  ui::CanvasPlacement fit;  // place_for_phone
  float width = 0.0f;       // logical width
  float height = 0.0f;      // logical height (the upright layout's cap applied)
  bool upright = false;     // the upright layout without its UI-scale flag
  bool small_phone = false; // the phone layout below 460 logical pixels
  float slide = 0.0f;       // the phone layout's slide progress 0..1
};

TouchLayout touch_layout(const ui::WindowMetrics& w, const ui::PlacementEnv& env);

// The layout scale: clamp(height / 402, 0.85, 1.6).
float touch_scale(const TouchLayout& layout);

// The centre of one button: kind 0 main, 1, 2 quick slot `index` (0..2), 3..6, 7 the row's
// button `index`.
std::array<float, 2> touch_button_rect(std::uint8_t kind, std::uint32_t index, const TouchLayout& layout);

// Within 44·s + 4 of the main button's centre (bounds included).
bool touch_main_button_hit_in(const TouchLayout& layout, float x, float y);
// The first quick slot 0..2 whose centre lies within 25·s + 4.
std::optional<std::uint8_t> touch_cluster_hit_in(const TouchLayout& layout, float x, float y);

// As above for the window, only in the phone layout.
bool touch_main_button_hit(const ui::WindowMetrics& w, const ui::PlacementEnv& env, float x, float y);
std::optional<std::uint8_t> touch_cluster_hit(const ui::WindowMetrics& w, const ui::PlacementEnv& env, float x,
                                              float y);

}  // namespace orv::skills
