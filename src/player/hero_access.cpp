/*
 * Answers questions about the loaded map and about animated models without changing either. Tile
 * lookups work on the grid that walk_grid takes from the terrain resource, while ground_height
 * reads that resource itself. Without a map the grid is empty, so tile lookups find no attribute
 * and the height is 0.
 */
#include "player/hero_access.hpp"

#include "actors/looks/animation_rules.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "engine/render/scene/camera.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <limits>

namespace orv::player {

WalkGrid walk_grid(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map) return {};
  return WalkGrid{map->terrain.attributes, map->record.map};
}

float ground_height(engine::World& world, float x, float y) {
  const auto* map = world.get_resource<world::TerrainMap>();
  // A height table shorter than kCells is treated like a missing map, so the lookup below never
  // runs on a partly filled one.
  if (!map || map->terrain.heights.size() < terrain::kCells) return 0.0f;
  return terrain::terrain_height_at(map->terrain, x, y);
}

std::optional<std::uint8_t> tile_attribute(const WalkGrid& grid, Tile t) {
  if (t.first < 0 || t.second < 0 || t.first > 255 || t.second > 255) return std::nullopt;
  // Rows are 256 tiles long: tile (3, 2) is entry 3 + 256 * 2 = 515. The size check after it also
  // covers the empty grid.
  const auto i = static_cast<std::size_t>(t.first) + 256u * static_cast<std::size_t>(t.second);
  if (i >= grid.attributes.size()) return std::nullopt;
  return grid.attributes[i];
}

bool tile_is_safe(const WalkGrid& grid, Tile t) {
  auto a = tile_attribute(grid, t);
  // A tile with no attribute byte counts as not safe.
  return a && (*a & 1) != 0;
}

float key_count(const assets::Animated& model) { return static_cast<float>(actors::key_span(model)); }

bool at_last_frame(const assets::Animated& model) { return actors::action_at_last_frame(model, false); }

bool attack_playing(const assets::Animated* model) {
  if (!model || model->looping) return false;
  const auto a = model->action;
  if (!((a >= 38 && a <= 156) || a == 230)) return false;
  // A model held still (a charge's pose) has not reached its last key, whatever its frame.
  return !actors::action_at_last_frame(*model, assets::held_still(*model));
}

std::optional<std::uint8_t> direction_of(Tile from, Tile to) {
  const std::int32_t dx = to.first - from.first, dy = to.second - from.second;
  for (std::uint8_t d = 0; d < 8; ++d) {
    if (step_directions[d].dx == dx && step_directions[d].dy == dy) return d;
  }
  return std::nullopt;
}

std::optional<engine::Entity> main_camera(engine::World& world) { return engine::first_active_camera_3d(world); }

}  // namespace orv::player
