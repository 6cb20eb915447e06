/*
 * Answers the small questions the per-frame systems ask about terrain, mounts and the playing
 * action, and switches a model from one action to another. The lookups hold no state and give a
 * neutral answer when the map or the action is missing, so callers need no checks of their own.
 * The two starters change the model in place and leave the outgoing action and frame behind for
 * blending.
 */
#include "actors/motion/frame_rules.hpp"

#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>

namespace orv::actors {

bool safe_tile(const world::TerrainMap* map, Tile tile) {
  if (!map) return false;
  const auto [x, y] = tile;
  if (x < 0 || y < 0 || x >= terrain::kGridSize || y >= terrain::kGridSize) return false;
  // Rows follow each other along y, so on a grid 256 wide tile (3, 2) is entry 515.
  const std::size_t at = static_cast<std::size_t>(x) + static_cast<std::size_t>(terrain::kGridSize) * static_cast<std::size_t>(y);
  const std::vector<std::uint8_t>& grid = map->terrain.attributes;
  return at < grid.size() && (grid[at] & 1u) != 0;
}

float ground_height(const world::TerrainMap* map, float x, float y) {
  // A height grid shorter than the full cell count is treated like no map, before the sampler
  // reads it.
  if (!map || map->terrain.heights.size() < terrain::kCells) return 0.0f;
  return terrain::terrain_height_at(map->terrain, x, y);
}

std::uint16_t map_number(const world::TerrainMap* map) { return map ? map->record.map : 0; }

bool rides_pothrak(const Actor& actor) {
  const LookSlot& mount = actor.look[8];
  return !mount.empty() && mount.group == 13 && mount.index == 3;
}

bool rides_flying_mount(const Actor& actor) {
  const LookSlot& mount = actor.look[8];
  return !mount.empty() && mount.group == 13 && (mount.index == 2 || mount.index == 3);
}

std::uint64_t key_span(const assets::Animated& model) {
  if (!model.model || model.action >= model.model->actions.size()) return 1;
  const bmd::BmdAction& action = model.model->actions[model.action];
  std::uint64_t keys = action.key_count;
  // A ten-key action with locked positions spans 9.
  if (action.lock_positions && keys > 0) --keys;
  return std::max<std::uint64_t>(keys, 1);
}

void start_action(assets::Animated& model, std::uint64_t action, float speed, bool hold) {
  if (model.action != action) {
    // Must come before the two lines below, which overwrite the action and frame it saves.
    model.blend = assets::ActionBlend{model.action, model.frame};
    model.action = static_cast<std::size_t>(action);
    model.frame = 0.0f;
  }
  model.speed = speed;
  model.looping = hold;
  model.hold_frame = 0.0f;
}

void restart_action(assets::Animated& model, std::uint64_t action, float speed, bool hold) {
  model.blend = assets::ActionBlend{model.action, model.frame};
  model.action = static_cast<std::size_t>(action);
  model.frame = 0.0f;
  model.speed = speed;
  model.looping = hold;
  model.hold_frame = 0.0f;
}

}  // namespace orv::actors
