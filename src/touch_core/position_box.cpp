/*
 * Splits the strip over the position box into two adjoining tap areas.
 */
#include "touch_core/position_box.hpp"

#include <algorithm>

namespace orv::touch {

PositionBoxTaps position_box_taps(std::optional<float> k) {
  const float x1 = k ? std::min(171.0f - std::max(48.0f / *k, 18.0f), 171.0f) : 153.0f;
  const float g = k ? 8.0f / *k : 8.0f;
  // Stopping at x1 - g leaves the end area at least g wide: k = 1 gives x1 = 123 and m = 107.2, k
  // = 0.5 gives x1 = 75 and m = 59.
  const float m = std::min(x1 - g, 107.2f);
  return {canvas::Virt::from_rect(0.0f, 0.0f, m, 25.0f), canvas::Virt::from_rect(m, 0.0f, x1 - m, 25.0f)};
}

}  // namespace orv::touch
