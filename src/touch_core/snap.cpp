/*
 * Finds which undersized button a touch point should act on, by widening each button's box round
 * its centre and comparing centre distances.
 */
#include "touch_core/snap.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace orv::touch {

std::optional<std::size_t> nearest_small_button(std::span<const SmallButton> buttons, glm::vec2 point) {
  std::optional<std::size_t> best;
  float best_d = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const SmallButton& b = buttons[i];
    // Skipped only when large enough on both axes: a 20 by 60 button stays in, tested as 36 by 60.
    if (b.size.x >= kFingerBox.x && b.size.y >= kFingerBox.y) continue;
    const glm::vec2 half = glm::max(b.size, kFingerBox) * 0.5f, d = glm::abs(point - b.centre);
    if (!(d.x <= half.x && d.y <= half.y)) continue;
    const float dist = glm::distance(point, b.centre);
    if (dist < best_d) {
      best_d = dist;
      best = i;
    }
  }
  return best;
}

}  // namespace orv::touch
