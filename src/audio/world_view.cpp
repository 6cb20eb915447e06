/*
 * Gives the audio systems a narrow, read-only view of the hero, the map, the clock and the
 * options. A missing hero, map or clock yields an empty optional or zero, so the callers also work
 * before a map is loaded.
 */
#include "audio/world_view.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>

namespace orv::audio {

std::optional<engine::Entity> hero_entity(engine::World& world) {
  for (auto [e, hero] : world.query<const player::Player>()) return e;
  return std::nullopt;
}

// Empty both without a hero and while the hero has no Transform.
std::optional<glm::vec3> hero_position(engine::World& world) {
  const auto hero = hero_entity(world);
  if (!hero) return std::nullopt;
  const auto* t = world.get<engine::Transform>(*hero);
  if (!t) return std::nullopt;
  return t->translation;
}

std::optional<MapView> current_map(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map) return std::nullopt;
  // The view points into the TerrainMap resource, so use it at once and do not keep it across a
  // map change.
  return MapView{map->record.map, &map->terrain};
}

std::uint8_t layer_at(const std::vector<std::uint8_t>& layer, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x > 255 || y > 255) return 0;
  // Rows of 256 tiles: (3, 2) is index 515. The size check covers layers shorter than the full
  // grid.
  const auto index = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
  return index < layer.size() ? layer[index] : 0;
}

bool safe_at(const terrain::Terrain& terrain, std::int32_t x, std::int32_t y) {
  return (layer_at(terrain.attributes, x, y) & 1u) != 0;
}

float frame_seconds(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  // After a 1 s hitch this reports 0.2 s, so fades and timers fed by it do not jump.
  return time ? std::clamp(time->delta_secs, 0.0f, 0.2f) : 0.0f;
}

float clock_seconds(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

const Volumes& volumes(engine::World& world) { return world.init_resource<Volumes>(); }
const AudioSwitches& switches(engine::World& world) { return world.init_resource<AudioSwitches>(); }

}  // namespace orv::audio
