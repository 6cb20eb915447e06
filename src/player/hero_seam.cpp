#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "net/events.hpp"
#include "orv/terrain.hpp"
#include "player/hero_seams.hpp"
#include "player/records.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/path_search.hpp"
#include "world/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::player {

// The tile the walking keeps on the hero.
std::optional<Tile> hero_tile_now(engine::World& world) {
  const Player* hero = hero_state(world);
  if (!hero) return std::nullopt;
  return hero->tile;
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

// The walk to an operate spot: the walk to a seat, kept on the hero as its operate spot.
void walk_to_operate_now(engine::World& world, const world::SeatSpot& spot) {
  Player* state = hero_state(world);
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto tile = hero_tile_now(world);
  if (state == nullptr || map == nullptr || !tile) return;
  HeroControl walk;
  PathHero hero;
  hero.tile = *tile;
  SeatIntent seat;
  seat.has_angle = true;
  seat.angle = spot.angle_z;
  seat.tile = {spot.tile_x, spot.tile_y};
  seat.kind = spot.variant == 2 ? SeatKind::Lean : SeatKind::Sit;
  walk_to_seat(walk, hero, WalkGrid{map->terrain.attributes, map->record.map}, seat);
  state->path = std::move(walk.path);
  state->goal = walk.goal;
  state->operate = OperateSpot{seat.kind, seat.tile, std::string(seat_kind_name(seat.kind)), spot.angle_z, spot.position};
}

// The click handling's press record.
std::pair<bool, bool> press_state_now(engine::World& world) {
  const auto* press = world.get_resource<Press>();
  return press ? std::pair{press->ready, press->taken} : std::pair{false, false};
}

// The hero's class and step for its look, from the entry message (the hero's server messages
// place the hero).
void take_hero_entry(engine::World& world) {
  std::optional<net::EnteredWorld> entered;
  for (const net::NetEvent& ev : world.read<net::NetEvent>()) {
    if (const auto* e = std::get_if<net::EnteredWorld>(&ev)) entered = *e;
  }
  if (!entered) return;
  auto hero = world.single<HeroLook>(engine::With<Player>{});
  if (!hero) return;
  HeroLook& look = std::get<1>(*hero);
  look.class_number = static_cast<std::int32_t>(entered->class_code);
  look.class_step = entered->stage;
}

// Least form: no server transformation is tracked yet; the ring alone transforms the hero.
std::optional<std::uint16_t> server_transformation(engine::World&) { return std::nullopt; }

}  // namespace orv::player
