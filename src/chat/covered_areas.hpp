#pragma once
// Least form of the phone screen's covered areas: only the left-hand touch area, a 44-pixel strip
// along the left safe edge. The chat window's and the other phone panels' areas join here.
#include "ui/canvas_placement.hpp"

namespace orv::chat {

// (x0, y0, x1, y1) in logical pixels.
struct CoveredRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const CoveredRect&, const CoveredRect&) = default;
};

struct CoveredRects {
  CoveredRect left_touch;  // the touch area near the left edge
};

inline CoveredRects covered_rects(const ui::WindowMetrics& window, const ui::PlacementEnv& env) {
  const float left = ui::inset_offset(env).left;
  return {{left, 0.0f, left + 44.0f, ui::usable_height(window, env)}};
}

}  // namespace orv::chat
