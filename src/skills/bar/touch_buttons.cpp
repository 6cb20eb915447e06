/*
 * Computes button centres from the window's size, insets and canvas placement, and tests points
 * against them. touch_layout gathers the inputs, derive_touch turns them into shared anchors and
 * sizes, and touch_button_rect picks a centre from these by kind. The hit tests call
 * touch_button_rect themselves, so the touch areas follow the computed positions. Nothing is
 * stored between calls.
 */
#include "skills/bar/touch_buttons.hpp"

#include <algorithm>
#include <cmath>

namespace orv::skills {
namespace {

// Values shared by the button kinds, all computed from one TouchLayout. X0 and Y0 are the corner
// the main cluster is measured from, s is the layout scale, and t runs from 0 to 1 with the slide.
struct Derived {
  float s, e, r, t, R, X0, Y0, B, F, v, w;
  bool clear;
};

std::array<float, 2> quick_slot_centre(std::uint32_t index, float X0, float Y0, float s) {
  if (index == 0) return {X0 - 157.9f * s, Y0 - 124.5f * s};
  if (index == 1) return {X0 - 116.4f * s, Y0 - 157.9f * s};
  // Any index from 2 up gets the third place.
  return {X0 - 63.5f * s, Y0 - 163.7f * s};
}

Derived derive_touch(const TouchLayout& l) {
  Derived d{};
  d.s = touch_scale(l);
  d.e = l.upright ? 27.5f : 22.0f;
  d.r = (l.upright ? 22.5f : 18.0f) * d.s;
  if (l.upright) {
    d.t = 0.0f;
  } else if (l.small_phone) {
    // std::clamp would let NaN through, so it is turned into 0 first.
    const float u = std::isnan(l.slide) ? 0.0f : std::clamp(l.slide, 0.0f, 1.0f);
    // Eases the slide in and out: 0.25 gives about 0.16, 0.5 stays 0.5, and the ends stay 0 and 1.
    d.t = u * u * (3.0f - 2.0f * u);
  } else {
    d.t = 1.0f;
  }
  d.R = l.width - l.inset_right;
  d.X0 = d.R - 14.0f * d.s;
  const float y_bar = ui::kBarTop * l.fit.scale + l.fit.y;
  d.Y0 = y_bar - 14.0f * d.s;
  d.B = d.R - 36.0f;
  d.F = d.Y0 - 126.0f * d.s;
  d.v = (44.0f + 10.0f * d.s) * d.t + 12.0f * d.s + l.inset_top + d.r;
  d.w = d.v + 10.0f * d.s + 2.0f * d.r;
  const auto q2 = quick_slot_centre(2, d.X0, d.Y0, d.s);
  // Tests whether the lower of two stacked buttons, at (B, w), keeps 2 pixels clear of quick slot
  // 2 and of kind 3. Kind 3 has the same x, so the vertical distance is enough there.
  const bool off_slot = std::hypot(d.B - q2[0], d.w - q2[1]) >= 25.0f * d.s + d.r + 2.0f;
  const bool off_kind3 = std::fabs(d.w - d.F) >= d.e * d.s + d.r + 2.0f;
  d.clear = off_slot && off_kind3;
  return d;
}

float centre_distance(std::array<float, 2> c, float x, float y) { return std::hypot(x - c[0], y - c[1]); }

}  // namespace

TouchLayout touch_layout(const ui::WindowMetrics& w, const ui::PlacementEnv& env) {
  TouchLayout l;
  const ui::Margins insets = ui::inset_offset(env);
  l.inset_left = insets.left;
  l.inset_top = insets.top;
  l.inset_right = insets.right;
  l.fit = ui::place_for_phone(w, env);
  l.width = w.width();
  l.height = ui::usable_height(w, env);
  l.upright = env.upright_on && !env.upright_wide;
  // The limit is exclusive: a phone arrangement 459 high is small, one 460 high is not.
  l.small_phone = ui::phone_arrangement(w, env) && l.height < 460.0f;
  l.slide = env.bar_slide;
  return l;
}

// A height of 402 gives 1; 300 would give 0.75 and is raised to 0.85, and 700 is cut to 1.6.
float touch_scale(const TouchLayout& layout) { return std::clamp(layout.height / 402.0f, 0.85f, 1.6f); }

std::array<float, 2> touch_button_rect(std::uint8_t kind, std::uint32_t index, const TouchLayout& l) {
  const Derived d = derive_touch(l);
  const float s = d.s;
  switch (kind) {
    case 0: return {d.X0 - 80.0f * s, d.Y0 - 70.0f * s};
    case 1: return {d.X0 - 166.0f * s, d.Y0 - 70.0f * s};
    case 2: return quick_slot_centre(index, d.X0, d.Y0, s);
    case 3: return {d.B, d.F};
    case 4: return l.upright ? std::array<float, 2>{d.X0 - 140.0f * s, d.Y0 - 14.0f * s}
                             : std::array<float, 2>{d.X0 - 141.0f * s, d.Y0 - 21.0f * s};
    case 5:
    case 6: {
      // Kinds 5 and 6 are stacked when there is room. Otherwise they share one row, with 6 to the
      // left of 5 by a diameter plus 10.
      if (d.clear) return {d.B, kind == 5 ? d.v : d.w};
      // As t goes from 0 to 1, the row's centre moves from r to 22 below the scaled top margin,
      // and x moves left by 32 + r.
      const float y = 12.0f * s + l.inset_top + d.r + (22.0f - d.r) * d.t;
      const float x = d.B - (32.0f + d.r) * d.t;
      return {kind == 5 ? x : x - (2.0f * d.r + 10.0f), y};
    }
    default: {  // 7, the row along the bar's height
      const float lead = l.upright ? 0.0f : 44.0f + 8.0f * s;
      // Neighbours are 2e + 8 apart before scaling: 63 upright, 52 otherwise.
      const float x = l.inset_left + 14.0f * s + lead + d.e * s + static_cast<float>(index) * (2.0f * d.e + 8.0f) * s;
      return {x, d.Y0 - d.e * s};
    }
  }
}

bool touch_main_button_hit_in(const TouchLayout& layout, float x, float y) {
  return centre_distance(touch_button_rect(0, 0, layout), x, y) <= 44.0f * touch_scale(layout) + 4.0f;
}

std::optional<std::uint8_t> touch_cluster_hit_in(const TouchLayout& layout, float x, float y) {
  const float reach = 25.0f * touch_scale(layout) + 4.0f;
  // At scale 1 the reach is 29 while slots 0 and 1 are about 53 apart, so their areas overlap and
  // the lower index wins.
  for (std::uint8_t k = 0; k < 3; ++k)
    if (centre_distance(touch_button_rect(2, k, layout), x, y) <= reach) return k;
  return std::nullopt;
}

bool touch_main_button_hit(const ui::WindowMetrics& w, const ui::PlacementEnv& env, float x, float y) {
  return ui::phone_arrangement(w, env) && touch_main_button_hit_in(touch_layout(w, env), x, y);
}

// Slot 0 is a hit too, so callers must test whether a value is present, not whether it is nonzero.
std::optional<std::uint8_t> touch_cluster_hit(const ui::WindowMetrics& w, const ui::PlacementEnv& env, float x,
                                              float y) {
  if (!ui::phone_arrangement(w, env)) return std::nullopt;
  return touch_cluster_hit_in(touch_layout(w, env), x, y);
}

}  // namespace orv::skills
