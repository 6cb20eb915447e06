/*
 * Tests a ray against upright boxes and picks an actor by it: actor_under_pointer builds a box
 * around each eligible position, asks ray_hits_box, and keeps the nearest hit.
 */
#include "drops/pointer.hpp"

#include "actors/actor.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::drops {

bool ray_hits_box(const MapRay& ray, glm::vec3 min, glm::vec3 max) {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this pair of faces must start between them; dividing by zero here could
    // give NaN.
    if (d == 0.0f) {
      if (o < min[axis] || o > max[axis]) return false;
      continue;
    }
    float a = (min[axis] - o) / d, b = (max[axis] - o) / d;
    // A negative direction meets the max face first: from height 500 straight down, a box from 0
    // to 120 gives 500 and 380, swapped to enter at 380 and exit at 500.
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    exit = std::min(exit, b);
  }
  return enter <= exit && exit >= 0.0f;
}

std::optional<engine::Entity> actor_under_pointer(const MapRay& ray, std::span<const ActorAt> actors, bool siege_war_on) {
  std::optional<engine::Entity> best;
  float best_distance = 0.0f;
  std::uint16_t best_index = 0;
  for (const ActorAt& a : actors) {
    if (!a.actor || a.actor->dying || a.actor->quiet || actors::is_trap_class(*a.actor, siege_war_on)) continue;
    const glm::vec3 p = a.position;
    // Drawn as a monster: no look in slot 0, whatever model it is built on.
    const bool monster_drawn = !actors::look_present(a.actor->look);
    const float reach = monster_drawn ? 50.0f : 40.0f;
    const float top = monster_drawn ? 150.0f : 120.0f;
    if (!ray_hits_box(ray, {p.x - 60.0f, p.y - 60.0f, p.z}, {p.x + reach, p.y + reach, p.z + top})) continue;
    const glm::vec3 v = p - ray.origin;
    // Squared distance to the actor's position, not to the box; the order is the same without a
    // root.
    const float distance = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!best || distance < best_distance || (distance == best_distance && a.actor->index < best_index)) {
      best = a.entity;
      best_distance = distance;
      best_index = a.actor->index;
    }
  }
  return best;
}

}  // namespace orv::drops
