/*
 * Turns a window point into canvas units and tests it against the bottom bar, the open panes and
 * the docked edge in turn; a point that none of them claims is on the world.
 */
#include "select_forest/touch_layout.hpp"

namespace orv::select_forest {

bool select_forest_touch_layout(glm::vec2 origin, float scale, glm::vec2 point, const ui::Panes& panes,
                                std::optional<float> docked_edge) {
  // Written as a negation so that NaN is refused along with zero and negative scales, before the
  // division.
  if (!(scale > 0.0f)) return false;
  const glm::vec2 at = (point - origin) / scale;
  if (at.y >= ui::kPaneAreaHeight) return false;
  for (const ui::PaneEntry& entry : panes.entries) {
    const canvas::Virt r = ui::finger_rect(entry, panes.finger_scale);
    if (at.x >= r.x0 && at.x < r.x1 && at.y >= r.y0 && at.y < r.y1) return false;
  }
  return !(docked_edge && at.x >= *docked_edge);
}

}  // namespace orv::select_forest
