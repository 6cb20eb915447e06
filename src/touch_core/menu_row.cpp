/*
 * Places the player menu's panel beside its anchor.
 */
#include "touch_core/menu_row.hpp"

#include <algorithm>

namespace orv::touch {

std::pair<glm::vec2, glm::vec2> player_menu_rect(glm::vec2 anchor, std::size_t rows, float width, float height) {
  const float h = kMenuRow * static_cast<float>(rows) + kMenuHead;
  // 186 is the gap of 36 plus the panel's width of 150: in a window 800 wide, an anchor at 700
  // puts the panel at 514.
  const float x = anchor.x + 36.0f + kMenuWidth <= width ? anchor.x + 36.0f : std::max(anchor.x - 186.0f, 0.0f);
  // A panel taller than the window starts at 0, so its head stays visible.
  const float y = std::min(std::max(height - h, 0.0f), std::max(anchor.y - h / 2.0f, 0.0f));
  return {{x, y}, {x + kMenuWidth, y + h}};
}

}  // namespace orv::touch
