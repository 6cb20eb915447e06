/*
 * Measures the finger's distance to each eligible actor's on-screen spine and keeps the smallest.
 */
#include "touch_core/finger_picks.hpp"

#include <glm/geometric.hpp>

#include <algorithm>

namespace orv::touch {

std::optional<ActorHit> actor_spine_hit(glm::vec2 finger, const FingerActor& a) {
  if (!a.feet || !a.head) return std::nullopt;
  const glm::vec2 feet = *a.feet, spine = a.top.value_or(feet) - feet;
  const float len2 = glm::dot(spine, spine);
  // The nearest point on the spine, clamped to its ends: feet (100, 200), top (100, 100) and
  // finger (110, 150) give t = 0.5 and d = 10. A spine of no length would divide by zero, so its
  // feet are measured.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(finger - feet, spine) / len2, 0.0f, 1.0f) : 0.0f;
  const float d = glm::distance(finger, feet + t * spine);
  // The negated test also refuses a NaN distance.
  if (!(d <= kFingerReach)) return std::nullopt;
  return ActorHit{d, a.id, a.player, *a.head};
}

std::optional<ActorHit> actor_under_finger(std::span<const FingerActor> actors, bool players_mode, glm::vec2 finger) {
  std::optional<ActorHit> best;
  for (const FingerActor& a : actors) {
    if (a.id == 512 || a.dead || a.trap || (!a.player && players_mode)) continue;
    const auto hit = actor_spine_hit(finger, a);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

}  // namespace orv::touch
