/*
 * Turns a tooltip's canvas anchor and size into a spot on screen in logical pixels. tooltip_layout
 * gathers the canvas placement, usable size and safe margins; place_tooltip maps the anchor
 * through them, shrinks the box if it must and returns its corner and scale.
 */
#include "ui/tooltip_placement.hpp"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

// Minimum and maximum that take a NaN operand as absent.
float tip_lo(float a, float b) { return std::fmin(a, b); }
float tip_hi(float a, float b) { return std::fmax(a, b); }
float tip_clamp(float v, float a, float b) { return tip_lo(tip_hi(v, a), b); }

}  // namespace

TooltipLayout tooltip_layout(const WindowMetrics& window, const PlacementEnv& env) {
  const CanvasPlacement fit = ui_canvas_fit(window, env);
  TooltipLayout l;
  l.scale = fit.scale;
  l.x = fit.x;
  l.y = fit.y;
  l.width = window.width();
  l.height = ui::usable_height(window, env);
  l.margins = env.safe;
  l.phone = ui::small_touch(window, env) || env.phone_env;
  return l;
}

TooltipPlace place_tooltip(const CanvasRect& a, const TooltipLayout& L, float pref_top, float w, float h) {
  const float s = L.scale, ox = L.x, oy = L.y;
  const float ax0 = L.margins.left + 1.0f, ay0 = L.margins.top + 1.0f;
  const float ax1 = L.width - L.margins.right - 1.0f, ay1 = L.height - L.margins.bottom - 1.0f;
  // Margins wider than the screen would swap the edges; sorting them keeps the room from turning
  // negative.
  const float min_x = tip_lo(ax0, ax1), max_x = tip_hi(ax0, ax1), min_y = tip_lo(ay0, ay1), max_y = tip_hi(ay0, ay1);

  // Shrinks but never enlarges: at s = 2 a box 200 wide needs 400 pixels, so 300 pixels of room
  // give k = 0.75 and t = 1.5.
  const float k = tip_lo(tip_lo((max_x - min_x) / (s * w), (max_y - min_y) / (s * h)), 1.0f);
  const float t = k * s;
  const float bw = w * t, bh = h * t;

  const float left = tip_lo(a.x0, a.x1) * s + ox, right = tip_hi(a.x0, a.x1) * s + ox;
  const float top = tip_lo(a.y0, a.y1) * s + oy, bottom = tip_hi(a.y0, a.y1) * s + oy;

  const float xlo = min_x, xhi = tip_hi(max_x - bw, min_x);
  const float c = tip_lo(420.0f * s + oy, max_y);
  // The box stays above canvas y 420 if it fits there; a taller one may reach down to the margin.
  const float b = bh <= c - min_y ? c : max_y;

  const float dx = tip_clamp((left + right) / 2.0f - bw / 2.0f, xlo, xhi);
  const float dy = tip_hi(tip_lo(pref_top * s + oy, b - bh), min_y);

  if (L.phone) {
    auto fits = [&](float px, float py) { return min_x <= px && px + bw <= max_x && min_y <= py && py + bh <= b; };
    const float ym = tip_hi(tip_lo((top + bottom) / 2.0f - bh / 2.0f, b - bh), min_y);
    // Tried in this order, 4 pixels clear of the anchor; when none fits whole, the clamped dx, dy
    // is returned and may overlap the anchor.
    const std::pair<float, float> tries[] = {
        {dx, top - 4.0f - bh}, {left - 4.0f - bw, ym}, {right + 4.0f, ym}, {dx, bottom + 4.0f}};
    for (auto [px, py] : tries)
      if (fits(px, py)) return {px, py, t};
  }
  return {dx, dy, t};
}

}  // namespace orv::ui
