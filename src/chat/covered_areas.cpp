/*
 * Places three 44-pixel touch keys in window pixels from the window size, the insets and what
 * covers the canvas. The docked column and the panes are collected in canvas units and turned into
 * window rectangles before the top right key is tested against them; the other two keys do not
 * look at them.
 */
#include "chat/covered_areas.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::chat {
namespace {

// At g = 250 the second term is the smaller, 202 / 171 = 1.18; above 276 it is g / 207, and from
// about 331 the result stays at 1.6.
float corner_clamp(float g) { return std::clamp(std::min(g / 207.0f, (g - 48.0f) / 171.0f), 1.0f, 1.6f); }

}  // namespace

std::vector<CoveredRect> rects_to_screen(std::span<const CoveredRect> rects, float x0, float y0, float s) {
  std::vector<CoveredRect> out;
  out.reserve(rects.size());
  for (const CoveredRect& r : rects) {
    const float a = x0 + r.x0 * s, b = x0 + r.x1 * s, c = y0 + r.y0 * s, d = y0 + r.y1 * s;
    out.push_back({std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)});
  }
  return out;
}

CoveredRects covered_rects(const ui::WindowMetrics& window, const ui::PlacementEnv& env, const CoverInputs& inputs) {
  const float wl = window.width();
  const float hl = ui::usable_height(window, env);
  const float d = std::clamp(hl / 402.0f, 0.85f, 1.6f);
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(window, env);
  const ui::Margins inset = ui::inset_offset(env);
  const float t = inset.top, side = inset.right;
  const ui::CanvasPlacement phone = ui::place_for_phone(window, env);
  const float yb = phone.y + 429.0f * phone.scale;
  const float g = 220.0f * fit.scale + fit.x - 6.0f;
  float w = fit.scale * 207.0f;
  if (const std::optional<float> v = ui::small_touch_factor(window, env))
    w = *v * std::max(std::max(48.0f / *v, 18.0f) + 171.0f, 207.0f);

  std::vector<CoveredRect> canvas_areas;
  if (const std::optional<float> edge = inputs.docked_edge)
    canvas_areas.push_back({std::min(*edge, 100000.0f), 0.0f, std::max(*edge, 100000.0f), 429.0f});
  if (inputs.panes)
    for (const ui::PaneEntry& pane : inputs.panes->entries)
      if (const ui::PaneEntry* first = inputs.panes->find(pane.name))
        canvas_areas.push_back({first->rect.x0, first->rect.y0, first->rect.x1, first->rect.y1});
  const std::vector<CoveredRect> areas = rects_to_screen(canvas_areas, fit.x, fit.y, fit.scale);

  CoveredRects out;
  const float e = 12.0f * d + t;
  float x = wl - side - 14.0f;
  // Moved left past every area the key (grown by 6 pixels) overlaps, until none does.
  for (std::size_t guard = 0; guard <= areas.size(); ++guard) {
    // x is the key's right edge. A move ends 6 pixels left of the area and x only falls, so an
    // area pushes the key at most once and size() + 1 passes are enough. An area starting at 700
    // puts x at 694.
    std::optional<float> left;
    for (const CoveredRect& a : areas)
      if (e + 50.0f > a.y0 && a.y1 > e - 6.0f && x + 6.0f > a.x0 && a.x1 > x - 50.0f) left = std::min(left.value_or(a.x0 - 6.0f), a.x0 - 6.0f);
    if (!left) break;
    x = *left;
  }
  // Applied last, so it wins over the areas: the key's left edge stays at least 6 pixels right of
  // w.
  x = std::max(x, w + 50.0f);
  out.top_right = {x - 44.0f, e, x, e + 44.0f};

  const float b = yb - 14.0f * d;
  out.chat_key = {14.0f, b - 44.0f, 58.0f, b};

  const float q = corner_clamp(g) * inputs.pet_panel;
  float f = t + q + 12.0f;
  // Cancels the clamp, leaving fit.scale * pet_panel: at scale 2 and 25 that is 50 instead of 40.
  if (ui::phone_layout(window, env)) f += (fit.scale - corner_clamp(g)) * inputs.pet_panel;
  float fx = 14.0f;
  if (f + 44.0f > hl / 3.0f) fx += env.safe.left;
  out.fan_key = {fx, f, fx + 44.0f, f + 44.0f};
  return out;
}

}  // namespace orv::chat
