/*
 * Converts between window points, canvas units and tiles for pinging on the full map.
 */
#include "touch_core/ping_choice.hpp"

#include <algorithm>
#include <cmath>

namespace orv::touch {

CanvasRect corner_button_rect(bool small_touch, float logical_height, float canvas_scale) {
  if (!small_touch) return {{610.0f, 0.0f}, {643.0f, 30.0f}};
  // Dividing by the canvas scale keeps the button's size on screen: at height 402 and scale 2 it
  // is 22 canvas units, 44 pixels. The floor of 0.01 prevents a division by zero.
  const float e = std::clamp(logical_height / 402.0f, 0.85f, 1.6f) * 44.0f / std::max(canvas_scale, 0.01f);
  return {{643.0f - e, 0.0f}, {643.0f, e}};
}

std::optional<PingTile> map_point_to_tile(glm::vec2 p, glm::vec2 canvas_origin, float canvas_scale, glm::vec2 pan, float zoom,
                                          glm::vec2 hero, const CanvasRect& corner) {
  // The negated comparisons here and below also turn NaN away.
  if (!(canvas_scale > 0.0f) || !(zoom > 0.0f)) return std::nullopt;
  const glm::vec2 c = (p - canvas_origin) / canvas_scale;
  if (!(c.x >= 0.0f && c.x <= 640.0f && c.y >= 0.0f && c.y <= 430.0f)) return std::nullopt;
  if (c.x >= corner.min.x && c.x <= corner.max.x && c.y >= corner.min.y && c.y <= corner.max.y) return std::nullopt;
  const glm::vec2 m = (c - glm::vec2(320.0f, 240.0f) - pan) / zoom / 2.2097087f;
  // Undoes the 45 degree turn. With the hero at (100.5, 100.5), m = (4, 2) gives (103.5, 101.5),
  // so tile (103, 101); floor also rounds negative positions down.
  const float x = std::floor(hero.x + (m.x + m.y) / 2.0f), y = std::floor(hero.y + (m.x - m.y) / 2.0f);
  // Converting a float outside the integer's range is undefined, so the bounds come before the
  // casts.
  if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6f || std::abs(y) > 1e6f) return std::nullopt;
  return PingTile{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

}  // namespace orv::touch
