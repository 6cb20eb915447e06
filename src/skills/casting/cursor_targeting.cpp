/*
 * Turns the mouse cursor into something a cast can aim at, an actor or a ground tile, and checks
 * whether a chosen aim may be used. The cursor goes from physical to logical pixels, then to a
 * camera ray, then to map axes with z up. That ray is tested against boxes around actors or walked
 * forward until it meets the ground. A step that finds nothing returns an empty optional, which
 * the later steps pass on.
 */
#include "skills/casting/cursor_targeting.hpp"

#include "combat/combat_systems.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/path_areas.hpp"
#include "player_core/screen_geometry.hpp"
#include "siege_war/siege_war.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orv::skills {

// Engine y is up, map z is up: the point (100, 50, -200) becomes (100, 200, 50). Origin and
// direction must turn the same way; it is a pure rotation, so distances along the ray keep their
// length.
MapAxesRay to_map_axes(const engine::Ray3d& r) {
  return {{r.origin.x, -r.origin.z, r.origin.y}, {r.direction.x, -r.direction.z, r.direction.y}};
}

std::optional<MapAxesRay> cursor_ray(const engine::ActiveCamera3d& camera, glm::vec2 cursor) {
  const auto ray = engine::viewport_to_world(camera.computed, camera.transform, cursor);
  if (!ray) return std::nullopt;
  return to_map_axes(*ray);
}

std::optional<glm::vec2> cursor_logical(const engine::Window& window) {
  const auto physical = player::cursor_in_window(window);
  if (!physical) return std::nullopt;
  // The camera ray is built from logical pixels: physical x 300 at scale 1.5 becomes 200.
  return *physical / window.resolution.effective_scale();
}

// Goes by trap class alone, which can depend on the siege flag. Actors that pass can't be picked
// by the cursor and don't block a teleport landing.
bool harmless_monster(const actors::Actor& actor, bool siege_war_on) { return actors::is_trap_class(actor, siege_war_on); }

// Cuts the ray against the box one axis at a time, keeping the latest entry and the earliest exit.
// The box is off centre: for an actor at x 1000 it spans 940 to 1040. A ray straight down from 500
// above its feet enters at 380 and leaves at 500, a hit.
bool ray_enters_pick_box(const MapAxesRay& ray, glm::vec3 p) {
  const glm::vec3 low{p.x - 60.0f, p.y - 60.0f, p.z};
  const glm::vec3 high{p.x + 40.0f, p.y + 40.0f, p.z + 120.0f};
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    // Handled apart because dividing by zero would give NaN for an origin lying exactly on a face.
    if (d == 0.0f) {
      // Parallel to the slab: inside it for every distance, or never.
      if (o < low[axis] || o > high[axis]) return false;
      continue;
    }
    float t1 = (low[axis] - o) / d, t2 = (high[axis] - o) / d;
    // A negative direction meets the high face first, so the two distances are put in order.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
  }
  // A negative leave means the whole box is behind the origin. A negative enter alone is fine: the
  // ray starts inside the box.
  return leave >= enter && leave >= 0.0f;
}

std::optional<PickedActor> pick_among(std::span<const PickCandidate> candidates, const MapAxesRay& ray,
                                      bool siege_war_on) {
  std::optional<PickedActor> best;
  float best_sq = std::numeric_limits<float>::infinity();
  std::uint16_t best_index = 0;
  for (const PickCandidate& c : candidates) {
    if (c.actor == nullptr || c.actor->dying || c.actor->quiet || harmless_monster(*c.actor, siege_war_on)) continue;
    if (!ray_enters_pick_box(ray, c.position)) continue;
    const glm::vec3 d = c.position - ray.origin;
    const float sq = glm::dot(d, d);
    // Nearest is measured to the actor's position, not to where the ray enters its box. On equal
    // distances the lower index wins, so the result doesn't hang on the order of the candidates.
    if (!best || sq < best_sq || (sq == best_sq && c.actor->index < best_index)) {
      best = PickedActor{c.entity, std::sqrt(sq)};
      best_sq = sq;
      best_index = c.actor->index;
    }
  }
  return best;
}

const actors::Actor* actor_component(const engine::World& world, engine::Entity entity) {
  if (!world.alive(entity)) return nullptr;
  return world.get<actors::Actor>(entity);
}

// Samples every 20 direction lengths, starting at the origin, and returns the first sample at or
// under the ground, not the exact crossing. With a unit direction straight down from 110 over flat
// ground at 0, the samples run 110, 90 and so on to 10, then -10 is returned. It gives up after
// 1000 samples.
std::optional<glm::vec3> march_to_ground(const MapAxesRay& ray, const GroundHeight& height) {
  for (int k = 0; k < 1000; ++k) {
    const glm::vec3 q = ray.origin + (20.0f * static_cast<float>(k)) * ray.direction;
    if (height(q.x, q.y) >= q.z) return q;
  }
  return std::nullopt;
}

std::optional<glm::vec3> ray_ground_point(const engine::Window& window, const engine::ActiveCamera3d& camera,
                                          const GroundHeight& height) {
  const auto cursor = cursor_logical(window);
  if (!cursor) return std::nullopt;
  const auto ray = cursor_ray(camera, *cursor);
  if (!ray) return std::nullopt;
  return march_to_ground(*ray, height);
}

std::optional<CastAim> cursor_ground_tile(const engine::Window& window, const engine::ActiveCamera3d& camera,
                                          const GroundHeight& height) {
  const auto q = ray_ground_point(window, camera, height);
  if (!q) return std::nullopt;
  return CastAim{AimKind::Ground, 0, orv::terrain::tile_of(q->x), orv::terrain::tile_of(q->y)};
}

std::optional<IndexedActor> actor_by_index(engine::World& world, std::uint16_t index) {
  const auto* registry = world.get_resource<actors::Actors>();
  if (registry == nullptr) return std::nullopt;
  const auto entity = registry->find(index);
  if (!entity || !world.alive(*entity)) return std::nullopt;
  const auto* actor = world.get<actors::Actor>(*entity);
  // A dying actor counts as not found, while a missing Transform is replaced by a default one.
  if (actor == nullptr || actor->dying) return std::nullopt;
  const auto* transform = world.get<engine::Transform>(*entity);
  return IndexedActor{*entity, actor, transform ? *transform : engine::Transform{}};
}

bool teleport_landing_ok(LandingGround ground, std::pair<std::int32_t, std::int32_t> hero_tile,
                         std::span<const actors::Actor* const> actors, bool wears_wings, bool siege_war_on,
                         std::int64_t x, std::int64_t y) {
  // The range check comes before the index is formed and before the narrowing to 32 bits. Tile
  // (10, 3) then reads entry 778.
  if (x < 0 || y < 0 || x > 255 || y > 255) return false;
  const std::size_t at = static_cast<std::size_t>(x + 256 * y);
  // Any attribute bit refuses the tile, and so does a grid too short to hold it.
  if (at >= ground.attributes.size() || ground.attributes[at] != 0) return false;
  if (x == hero_tile.first && y == hero_tile.second) return false;
  const auto tx = static_cast<std::int32_t>(x), ty = static_cast<std::int32_t>(y);
  if (!wears_wings && player::in_flight_only_area(ground.map, tx, ty)) return false;
  for (const actors::Actor* a : actors) {
    if (a == nullptr || a->dying || a->tile != actors::Tile{tx, ty}) continue;
    if (!harmless_monster(*a, siege_war_on)) return false;
  }
  return true;
}

bool teleport_landing_ok(engine::World& world, LandingGround ground, std::pair<std::int32_t, std::int32_t> hero_tile,
                         bool wears_wings, std::int64_t x, std::int64_t y) {
  std::vector<const actors::Actor*> actors;
  for (auto [e, actor] : world.query<const actors::Actor>()) actors.push_back(&actor);
  return teleport_landing_ok(ground, hero_tile, actors, wears_wings, siege_war::crown_open(), x, y);
}

bool same_name_as_hero(std::string_view name, std::string_view hero_name) {
  // The sizes are compared first because std::equal reads as many characters from the hero's name
  // as the other name has. Case matters.
  return name.size() == hero_name.size() && std::equal(name.begin(), name.end(), hero_name.begin());
}

// Either Ctrl key counts, as held at the moment of the call.
bool attack_rule_ctrl(const engine::ButtonInput<engine::KeyCode>& keys, const actors::Actor& actor,
                      const AttackContext& context) {
  const bool ctrl = keys.any_pressed({engine::KeyCode::ControlLeft, engine::KeyCode::ControlRight});
  return can_attack_target(combat::target_facts(actor), ctrl, context.pk, context.ground, context.hero_x,
                           context.hero_y);
}

}  // namespace orv::skills
