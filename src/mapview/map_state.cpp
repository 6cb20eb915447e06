/*
 * Turns tiles into points of the 640 x 480 canvas and back, with the map rotated 45 degrees about
 * the hero. Both directions must stay exact inverses for the same view and hero position; the view
 * helpers compute pans that fit this mapping.
 */
#include "mapview/map_state.hpp"

#include "engine/core/transform.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>

namespace orv::mapview {

Served::Served() : inbox_lock(std::make_unique<std::mutex>()) {
  auto [tx, rx] = engine::channel<web::NpcListReply>();
  sender = std::move(tx);
  inbox = std::move(rx);
}

// One tile in x at zoom 1 moves the point by (+2.21, +2.21), one in y by (+2.21, -2.21).
glm::vec2 tile_to_canvas(glm::vec2 tile, glm::vec2 hero, const View& view) {
  const glm::vec2 d = tile - hero;
  return kCentre + view.pan + view.zoom * kTileUnit * glm::vec2(d.x + d.y, d.x - d.y);
}

glm::vec2 canvas_to_tile(glm::vec2 point, glm::vec2 hero, const View& view) {
  const glm::vec2 v = (point - kCentre - view.pan) / (view.zoom * kTileUnit);
  return hero + glm::vec2((v.x + v.y) / 2.0f, (v.x - v.y) / 2.0f);
}

// The pan cancels the hero's offset from tile (128, 128), leaving that tile 25 units above the
// centre.
View whole_map_view(glm::vec2 hero) {
  const glm::vec2 d = glm::vec2(128.0f) - hero;
  return {glm::vec2(0.0f, -25.0f) - kMinZoom * kTileUnit * glm::vec2(d.x + d.y, d.x - d.y), kMinZoom};
}

// Scaling p - pan by the zoom ratio keeps the tile under p in place.
View zoom_about(const View& view, glm::vec2 p, float zoom, glm::vec2 hero) {
  const float z = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (z <= kMinZoom) return whole_map_view(hero);
  return {p - (z / view.zoom) * (p - view.pan), z};
}

std::int32_t world_number(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map) return 0;
  return static_cast<std::int32_t>(world::data_folder_number(map->record));
}

glm::vec2 hero_tile_pos(engine::World& world) {
  for (auto [e, hero, place] : world.query<const player::Player, engine::Maybe<const engine::Transform>>()) {
    if (place) return glm::vec2(place->translation.x, place->translation.y) / 100.0f;
    return glm::vec2(static_cast<float>(hero.tile.first) + 0.5f, static_cast<float>(hero.tile.second) + 0.5f);
  }
  return glm::vec2(128.0f);
}

}  // namespace orv::mapview
