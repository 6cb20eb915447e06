/*
 * Moves every leaf once per call by its velocity, turns it by its own spin or toward the camera,
 * and puts it back near the hero once it has left the scene. All leaves share one random state
 * that persists between calls, so each draw depends on the draws made for the leaves before it.
 */
#include "ambience/leaves.hpp"

#include "ambience/scene.hpp"
#include "assets/models/model_inputs.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <optional>

namespace orv::ambience {

float leaf_draw(std::uint32_t& state) {
  // Zero must be replaced, because the shifts and xors would keep it at zero forever; from a
  // nonzero state they never reach zero.
  if (state == 0) state = 12345;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state % 10000u) / 10000.0f;
}

void drift_leaves(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (!map || map->terrain.heights.empty()) return;
  std::optional<glm::vec3> hero;
  for (auto [e, place] : world.query<const engine::Transform>(engine::With<player::Player>{})) {
    hero = place.translation;
    break;
  }
  if (!hero) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float dt = time ? time->delta_secs : 0.0f;

  // Flat leaves face the orbit camera as seen from the map's root.
  glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
  for (auto [e, global] : world.query<const engine::GlobalTransform>(engine::With<player::OrbitCam>{})) {
    facing = assets::rotation_of(global.matrix);
    break;
  }
  // Takes the root's own rotation out of the camera's, since the result is written to the leaves'
  // local rotation.
  if (const std::optional<engine::Entity> root = map_root(world, *map)) {
    if (const auto* placed = world.get<engine::GlobalTransform>(*root)) {
      facing = glm::inverse(assets::rotation_of(placed->matrix)) * facing;
    }
  }

  std::uint32_t& state = world.local<std::uint32_t>();
  for (auto [e, leaf, place] : world.query<Leaf, engine::Transform>()) {
    place.translation += leaf.velocity * dt;
    if (leaf.flat) {
      place.rotation = facing;
    } else {
      const glm::vec3 turn = leaf.spin * dt;
      const glm::quat step = glm::angleAxis(turn.z, glm::vec3(0, 0, 1)) * glm::angleAxis(turn.y, glm::vec3(0, 1, 0)) *
                             glm::angleAxis(turn.x, glm::vec3(1, 0, 0));
      place.rotation = place.rotation * step;
      // A random walk on the sideways speed: with dt 0.04, a draw of 0.75 adds 0.25 * 80 * 0.04 =
      // 0.8.
      leaf.velocity.y += (leaf_draw(state) - 0.5f) * 80.0f * dt;
    }
    const glm::vec3 p = place.translation;
    const float under = ground_at(*map, p.x, p.y);
    const float away = std::hypot(p.x - hero->x, p.y - hero->y);
    if (under > p.z || away > 1200.0f) {
      const float r1 = leaf_draw(state), r2 = leaf_draw(state), r3 = leaf_draw(state);
      // Relative to the hero, flat leaves return at x -800 to 800 and z 200 to 500, the others at
      // x -200 to 1400 and z 50 to 350.
      place.translation.x = hero->x + r1 * 1600.0f - 800.0f + (leaf.flat ? 0.0f : 600.0f);
      place.translation.y = hero->y + r2 * 1400.0f - 500.0f;
      place.translation.z = hero->z + r3 * 300.0f + (leaf.flat ? 200.0f : 50.0f);
    }
  }
}

}  // namespace orv::ambience
