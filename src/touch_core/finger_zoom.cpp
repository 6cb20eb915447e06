/*
 * Turns a wanted scale into a zoom about a fixed point, chosen so that the enlarged rectangle
 * lands inside the canvas.
 */
#include "touch_core/touch.hpp"

#include <algorithm>
#include <cmath>

namespace orv::touch {

canvas::Zoom finger_zoom(const canvas::Virt& rect, float scale) {
  const float w = rect.width(), h = rect.height();
  const float limit = h > 0.0f ? 394.68f / h : INFINITY;
  const float s = std::fmax(1.0f, std::fmin(scale, limit));
  const float ocx = (rect.x0 + rect.x1) / 2.0f, ocy = (rect.y0 + rect.y1) / 2.0f;
  if (std::fabs(s - 1.0f) <= 0.001f) return {ocx, ocy, s};
  // The enlarged rectangle's centre, moved inside the canvas above the bar.
  const float xlo = 4.0f + w * s / 2.0f, xhi = 636.0f - w * s / 2.0f;
  const float ylo = 4.0f + h * s / 2.0f, yhi = std::fmax(429.0f - h * s / 2.0f, ylo);
  // A rectangle wider than 632 once enlarged has xlo above xhi; ordering the bounds keeps clamp's
  // precondition.
  const float ncx = std::clamp(ocx, std::fmin(xlo, xhi), std::fmax(xlo, xhi));
  const float ncy = std::clamp(ocy, ylo, yhi);
  // Solves n = s * o + (1 - s) * c for the fixed point c; s = 1 would divide by zero, hence the
  // early return. A 100 x 100 rectangle at the origin with s = 2 gets ncx = 104 and c = -4, so its
  // left edge lands at 4.
  return {(ncx - s * ocx) / (1.0f - s), (ncy - s * ocy) / (1.0f - s), s};
}

}  // namespace orv::touch
