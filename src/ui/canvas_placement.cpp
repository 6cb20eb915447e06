/*
 * Computes where the canvas lies by fitting its width and height to the window, with separate
 * rules for the phone arrangement. There the bottom bar is placed first and the main canvas is
 * then fitted above its row 429; otherwise the main canvas comes first and the bar's placement is
 * derived from it. ui_canvas_fit and ui_canvas_fit_bottom therefore call each other, but in
 * opposite cases of phone_arrangement, and that condition must stay the same in both or they would
 * recurse without end.
 */
#include "ui/canvas_placement.hpp"

#include "touch_core/buttons.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace orv::ui {
namespace {

// Minimum and maximum that take a NaN operand as absent.
float min_of(float a, float b) { return std::fmin(a, b); }

// The bottom placement moved toward `target` (where row 429 ends up at full slide).
CanvasPlacement slid(const WindowMetrics& w, const PlacementEnv& env, float extra) {
  CanvasPlacement b = ui_canvas_fit_bottom(w, env);
  if (phone_arrangement(w, env)) {
    const float hu = usable_height(w, env);
    // Moves y from the resting place toward the target by the eased share. With usable height 400,
    // scale 1.5 and no extra, y goes from -320 to -243.5, which is the bar's 51 rows times 1.5.
    b.y = b.y + (hu + extra - kBarTop * b.scale - b.y) * touch::eased_slide(env.bar_slide);
  }
  return b;
}

// Keeps scale and x, so the bar lines up with the main canvas and only y differs.
CanvasPlacement bottom_aligned(const CanvasPlacement& m, const WindowMetrics& w, const PlacementEnv& env) {
  return {m.scale, m.x, usable_height(w, env) - env.safe.bottom - kCanvasHeight * m.scale};
}

}  // namespace

float usable_height(const WindowMetrics& w, const PlacementEnv& env) {
  const float h = w.height();
  if (!env.upright_on) return h;
  // For a width of 800 the limit is 450, or 600 in the wide form; a shorter window keeps its own
  // height.
  const float r = std::round(w.width() * (env.upright_wide ? 0.75f : 0.5625f));
  return min_of(h, r);
}

bool small_touch(const WindowMetrics& w, const PlacementEnv& env) {
  return env.touch_active && usable_height(w, env) < 460.0f;
}

float phone_bar_factor(const WindowMetrics& w, const PlacementEnv& env) {
  const CanvasPlacement fit = ui_canvas_fit(w, env);
  const float v = fit.scale * 220.0f + fit.x - 6.0f;
  // The second ratio is the smaller one below v = 276, the first above it. Scale 1.2 and x 30 give
  // v = 288 and k = 288 / 207, about 1.39. The narrow upright factor comes after the clamp, so k
  // can reach 2.4.
  float k = std::clamp(std::min(v / 207.0f, (v - 48.0f) / 171.0f), 1.0f, 1.6f);
  if (env.upright_on && !env.upright_wide) k *= 1.5f;
  return k;
}

std::optional<float> small_touch_factor(const WindowMetrics& w, const PlacementEnv& env) {
  if (!small_touch(w, env)) return std::nullopt;
  return phone_bar_factor(w, env);
}

bool phone_layout(const WindowMetrics& w, const PlacementEnv& env) {
  if (!env.phone_env) return false;
  if (env.pad_layout == PadLayout::Desktop) return false;
  if (!env.in_world) return false;
  // Keeps the two phone cases apart: a small touch screen never counts as the large-screen layout.
  if (small_touch(w, env)) return false;
  return min_of(w.width(), usable_height(w, env)) >= 600.0f;
}

bool phone_arrangement(const WindowMetrics& w, const PlacementEnv& env) {
  return small_touch(w, env) || phone_layout(w, env);
}

CanvasPlacement ui_canvas_fit(const WindowMetrics& w, const PlacementEnv& env) {
  const Margins& s = env.safe;
  const float aw = w.width() - s.left - s.right;
  if (!phone_arrangement(w, env)) {
    const float ah = usable_height(w, env) - s.top - s.bottom;
    // The tighter side decides. A 1280x720 window without insets gives min(2, 1.5) = 1.5 and x =
    // 160, centred across but held to the top.
    const float scale = min_of(aw / kCanvasWidth, ah / kCanvasHeight);
    return {scale, s.left + (aw - kCanvasWidth * scale) / 2.0f, s.top};
  }
  // Rows 0 to 429 fill the room between the top inset and the bar's row 429.
  const CanvasPlacement p = place_for_phone(w, env);
  const float bar = p.y + kBarTop * p.scale;
  const float scale = min_of(aw / kCanvasWidth, (bar - s.top) / kBarTop);
  // y is worked back from the bar, so row 429 of both placements meets at the same pixel even when
  // their scales differ.
  return {scale, s.left + (aw - kCanvasWidth * scale) / 2.0f, bar - kBarTop * scale};
}

CanvasPlacement ui_canvas_fit_bottom(const WindowMetrics& w, const PlacementEnv& env) {
  if (!phone_arrangement(w, env)) return bottom_aligned(ui_canvas_fit(w, env), w, env);
  const float hu = usable_height(w, env);
  const float aw = w.width() - inset_offset(env).right;
  // Outside small touch the scale may reach 1.4 times the full-height fit, so the canvas top can
  // lie above the window; the canvas is anchored by its bottom edge.
  const float cap = small_touch(w, env) ? 1.5f : hu * 1.4f / kCanvasHeight;
  const float scale = min_of(aw / kCanvasWidth, cap);
  return {scale, (aw - kCanvasWidth * scale) / 2.0f, hu - kCanvasHeight * scale};
}

CanvasPlacement ui_canvas_fit_sliding(const WindowMetrics& w, const PlacementEnv& env) { return slid(w, env, 2.0f); }

CanvasPlacement place_for_phone(const WindowMetrics& w, const PlacementEnv& env) { return slid(w, env, 0.0f); }

CanvasPlacement bottom_bar_offset(const WindowMetrics& w, const PlacementEnv& env) {
  const CanvasPlacement m = ui_canvas_fit(w, env);
  return phone_arrangement(w, env) ? m : bottom_aligned(m, w, env);
}

Margins inset_offset(const PlacementEnv& env) {
  if (env.upright_on) return {};
  const float c = env.split_column_width;
  return {0.0f, env.safe.top, c > 0.0f ? env.safe.left + c : 0.0f, 0.0f};
}

std::uint8_t small_screen_layout_on(std::uint8_t choice, const WindowMetrics& w, const PlacementEnv& env) {
  // The order is the precedence: the windows switch, then a run started without the phone
  // environment, then the player's choice, and only for automatic the screen size.
  if (env.windows_switch == WindowsSwitch::Original) return 0;
  if (env.windows_switch == WindowsSwitch::Optimized) return 1;
  if (!env.phone_env_at_start) return 0;
  if (choice != 2) return choice;
  if (small_touch(w, env)) return 1;
  return env.phone_env && usable_height(w, env) < 460.0f ? 1 : 0;
}

std::optional<CanvasPoint> cursor_virtual_pos(const WindowMetrics& w, const PlacementEnv& env) {
  if (!w.pointer_physical) return std::nullopt;
  const CanvasPoint p = *w.pointer_physical;
  // Written as a negated conjunction so that a NaN coordinate is rejected too.
  if (!(p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(w.physical_width) &&
        p.y < static_cast<float>(w.physical_height)))
    return std::nullopt;
  const float lx = p.x / w.scale_factor, ly = p.y / w.scale_factor;
  const CanvasPlacement s = ui_canvas_fit_sliding(w, env);
  const float vb = (ly - s.y) / s.scale;
  // The bar is tested first and wins where the canvases overlap. In a 1000x900 window without
  // insets, outside the phone arrangement, the scale is 1.5625: the main canvas ends at about 670
  // and the bar starts at about 820, and a pointer between them yields nothing.
  if (vb >= kBarTop) return CanvasPoint{(lx - s.x) / s.scale, vb};
  const CanvasPlacement m = ui_canvas_fit(w, env);
  const float vm = (ly - m.y) / m.scale;
  if (vm < kBarTop) return CanvasPoint{(lx - m.x) / m.scale, vm};
  return std::nullopt;
}

std::optional<CanvasPoint> pointer_off_panes(const WindowMetrics& w, const PlacementEnv& env,
                                             std::span<const CanvasRect> free_panes) {
  auto p = cursor_virtual_pos(w, env);
  if (!p) return p;
  for (const CanvasRect& r : free_panes)
    if (r.x0 <= p->x && p->x <= r.x1 && r.y0 <= p->y && p->y <= r.y1) return std::nullopt;
  return p;
}

CanvasPlacement chat_line_placement(const WindowMetrics& w, const PlacementEnv& env, bool raised) {
  const float hu = usable_height(w, env);
  if (small_touch(w, env)) {
    const CanvasPlacement p = place_for_phone(w, env);
    CanvasPlacement out{p.scale, std::fmax(p.x, env.safe.left), p.y};
    if (raised) {
      // Row 429 is set on the keyboard's top edge, or at 47 percent of the usable height while no
      // keyboard height is known: for 400 that is 220 with a keyboard of 180, else 188.
      const float base = env.keyboard_height > 0.0f ? hu - env.keyboard_height : 0.47f * hu;
      out.y = base - kBarTop * p.scale;
    } else if (env.phone_env) {
      out.y = p.y - 40.0f;
    }
    return out;
  }
  CanvasPlacement r = phone_layout(w, env) ? ui_canvas_fit(w, env) : bottom_bar_offset(w, env);
  // On larger screens raising takes effect only in the phone environment; with keyboard height 0
  // it puts row 429 on the usable height.
  if (raised && env.phone_env) r.y = hu - env.keyboard_height - kBarTop * r.scale;
  return r;
}

}  // namespace orv::ui
