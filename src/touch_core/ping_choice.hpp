#pragma once
// Where a Ping button's lift places its mark.
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::touch {

using PingTile = std::pair<std::int32_t, std::int32_t>;

struct PingChoice {
  PingTile tile{0, 0};
  bool pin = false;
  std::string_view words;  // where it went, for the log
};

// The first rule that applies: a cancel finds nothing; a lift within 10 px of its start pings the
// hero's tile; over the open full map the map's tile as a pin (`map_tile`); else the ground's tile
// under the lift (`ground_tile`). The tiles are asked only when their rule applies.
template <class MapTile, class GroundTile>
std::optional<PingChoice> ping_choice(bool cancelled, float drag, std::optional<PingTile> hero, bool map_open,
                                      MapTile map_tile, GroundTile ground_tile) {
  if (cancelled) return std::nullopt;
  if (drag <= 10.0f) {
    if (!hero) return std::nullopt;
    return PingChoice{*hero, false, "at the hero"};
  }
  if (map_open) {
    const std::optional<PingTile> t = map_tile();
    if (!t) return std::nullopt;
    return PingChoice{*t, true, "dragged onto the map"};
  }
  const std::optional<PingTile> t = ground_tile();
  if (!t) return std::nullopt;
  return PingChoice{*t, false, "dragged onto the ground"};
}

// The full map's corner button in canvas units (min, max corners): the default box, or on a small
// touch screen a square of clamp(height / 402, 0.85, 1.6) x 44 / canvas scale at the top right.
struct CanvasRect {
  glm::vec2 min{0.0f}, max{0.0f};
};
CanvasRect corner_button_rect(bool small_touch, float logical_height, float canvas_scale);

// The tile under window point p on the open full map (640 x 430 canvas units, centred on (320,
// 240), turned by 45 degrees, with the view's pan and zoom around the hero at tile position
// `hero`); none outside the map or on its corner button.
std::optional<PingTile> map_point_to_tile(glm::vec2 p, glm::vec2 canvas_origin, float canvas_scale, glm::vec2 pan, float zoom,
                                          glm::vec2 hero, const CanvasRect& corner);

}  // namespace orv::touch
