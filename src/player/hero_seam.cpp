#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "net/events.hpp"
#include "orv/terrain.hpp"
#include "player/hero_seams.hpp"
#include "player_core/path_search.hpp"
#include "world/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::player {

// Least form: the walking keeps the hero's tile; until then it is the tile under the hero.
std::optional<Tile> hero_tile_now(engine::World& world) {
  auto hero = world.single<const engine::Transform>(engine::With<Player>{});
  if (!hero) return std::nullopt;
  const glm::vec3 t = std::get<1>(*hero).translation;
  if (!std::isfinite(t.x) || !std::isfinite(t.y)) return std::nullopt;
  return Tile{static_cast<std::int32_t>(std::floor(t.x / 100.0f)), static_cast<std::int32_t>(std::floor(t.y / 100.0f))};
}

// Least form: the camera's own ray through the cursor, turned from the engine's y-up frame into
// the map's z-up frame (x, -z, y).
std::optional<MapRay> cursor_map_ray(engine::World& world) {
  const auto window = engine::primary_window(world);
  if (!window) return std::nullopt;
  const engine::Window* w = world.get<engine::Window>(*window);
  if (w == nullptr || !w->cursor_position) return std::nullopt;
  for (auto [e, camera, global] :
       world.query<const engine::ComputedCamera, const engine::GlobalTransform>(engine::With<engine::Camera3d>{})) {
    (void)e;
    const auto ray = engine::viewport_to_world(camera, global, *w->cursor_position);
    if (!ray) continue;
    const auto to_map = [](glm::vec3 v) { return glm::vec3(v.x, -v.z, v.y); };
    return MapRay{to_map(ray->origin), to_map(ray->direction)};
  }
  return std::nullopt;
}

// Least form: the cursor's offset on the 640 x 480 canvas from (320, 180), laid on the ground by
// the 3D camera's heading (screen right along the camera's right, screen up along its view).
std::optional<CursorHeading> cursor_heading_now(engine::World& world) {
  const auto window = engine::primary_window(world);
  if (!window) return std::nullopt;
  const engine::Window* w = world.get<engine::Window>(*window);
  if (w == nullptr || !w->cursor_position) return std::nullopt;
  const float width = w->resolution.width(), height = w->resolution.height();
  if (!(width > 0.0f) || !(height > 0.0f)) return std::nullopt;
  const glm::vec2 canvas(w->cursor_position->x * 640.0f / width, w->cursor_position->y * 480.0f / height);
  for (auto [e, global] : world.query<const engine::GlobalTransform>(engine::With<engine::Camera3d>{})) {
    (void)e;
    const auto to_map = [](glm::vec3 v) { return glm::vec2(v.x, -v.z); };
    const glm::vec3 forward = -glm::vec3(global.matrix[2]), right = glm::vec3(global.matrix[0]);
    glm::vec2 ahead = to_map(forward), side = to_map(right);
    if (glm::length(ahead) < 1e-6f || glm::length(side) < 1e-6f) continue;
    ahead = glm::normalize(ahead);
    side = glm::normalize(side);
    const glm::vec2 offset = side * (canvas.x - 320.0f) - ahead * (canvas.y - 180.0f);
    return CursorHeading{offset, std::min(canvas.y, 480.0f)};
  }
  return std::nullopt;
}

// Least form: the developer override comes with the hero's map rules.
void apply_wear_override(Worn&) {}

// Least form: the equipment rule of maps 7 and 10 comes with the hero's map rules.
std::optional<std::uint32_t> map_entry_refusal_now(engine::World&, std::uint16_t) { return std::nullopt; }

// Least form: the walk to a seat stands in for the walk to an operate spot.
void walk_to_operate_now(engine::World& world, const world::SeatSpot& spot) {
  auto* control = world.get_resource_mut<HeroControl>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto tile = hero_tile_now(world);
  if (control == nullptr || map == nullptr || !tile) return;
  PathHero hero;
  hero.tile = *tile;
  SeatIntent seat;
  seat.has_angle = true;
  seat.angle = spot.angle_z;
  seat.tile = {spot.tile_x, spot.tile_y};
  seat.kind = spot.variant == 2 ? SeatKind::Lean : SeatKind::Sit;
  walk_to_seat(*control, hero, WalkGrid{map->terrain.attributes, map->record.map}, seat);
}

// Least form: the click handling keeps the press record; until then no press is ready or taken.
std::pair<bool, bool> press_state_now(engine::World&) { return {false, false}; }

// Least form: until the hero's server messages place it, the entry and respawn messages set its
// class, step and tile centre here.
void take_hero_entry(engine::World& world) {
  std::optional<net::EnteredWorld> entered;
  std::optional<net::Respawned> respawned;
  for (const net::NetEvent& ev : world.read<net::NetEvent>()) {
    if (const auto* e = std::get_if<net::EnteredWorld>(&ev)) entered = *e;
    if (const auto* r = std::get_if<net::Respawned>(&ev)) respawned = *r;
  }
  if (!entered && !respawned) return;
  auto hero = world.single<HeroLook, engine::Transform>(engine::With<Player>{});
  if (!hero) return;
  HeroLook& look = std::get<1>(*hero);
  engine::Transform& place = std::get<2>(*hero);
  std::uint8_t x = 0, y = 0;
  if (entered) {
    look.class_number = static_cast<std::int32_t>(entered->class_code);
    look.class_step = entered->stage;
    x = entered->x;
    y = entered->y;
  }
  if (respawned) {
    x = respawned->x;
    y = respawned->y;
  }
  place.translation.x = (static_cast<float>(x) + 0.5f) * 100.0f;
  place.translation.y = (static_cast<float>(y) + 0.5f) * 100.0f;
  if (const auto* map = world.get_resource<world::TerrainMap>())
    place.translation.z = terrain::terrain_height_at(map->terrain, place.translation.x, place.translation.y);
}

// Least form: no server transformation is tracked yet; the ring alone transforms the hero.
std::optional<std::uint16_t> server_transformation(engine::World&) { return std::nullopt; }

}  // namespace orv::player
