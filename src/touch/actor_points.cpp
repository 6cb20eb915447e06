/*
 * Turns actors' transforms into points for the touch controls: a window point raised along the
 * figure, or a ground point in another frame. actor_screen_point filters through target_candidate
 * and the rules, then projects point_up through viewport_point_in_window; actor_local_point uses
 * neither rules nor camera. Both search by index anew on each call and keep no state, so an actor
 * that has gone yields nothing.
 */
#include "touch/actor_points.hpp"

#include "siege_war/siege_war.hpp"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace orv::touch_play {

glm::vec3 point_up(const engine::GlobalTransform& t, float units) {
  const glm::vec3 axis = glm::vec3(t.matrix[2]);
  // An axis scaled to nothing cannot be normalized, so +Y stands in when its length is 1e-6 or
  // less.
  const glm::vec3 up = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
  return t.translation() + units * up;
}

std::optional<glm::vec2> viewport_point_in_window(const std::optional<engine::ActiveCamera3d>& camera, glm::vec3 world,
                                                  glm::vec2 size) {
  if (!camera) return std::nullopt;
  const auto q = engine::world_to_viewport(camera->computed, camera->transform, world);
  // The range test is negated as a whole so that a NaN coordinate, which fails every comparison,
  // is refused too.
  if (!q || !(q->x >= 0.0f && q->y >= 0.0f && q->x < size.x && q->y < size.y)) return std::nullopt;
  return q;
}

touch::TargetCandidate target_candidate(const actors::Actor& a, glm::vec3 world, bool on_screen) {
  touch::TargetCandidate c;
  c.id = a.index;
  c.world = world;
  c.player = a.kind == actors::ActorKind::Player;
  c.monster = actors::is_plain_monster(a);
  c.number = a.class_number;
  c.dead = a.dying || a.dead_time > 0.0f;
  c.summoned = a.owner.has_value();
  c.trap = actors::is_trap_class(a, siege_war::crown_open());
  c.on_screen = on_screen;
  return c;
}

std::optional<glm::vec2> actor_screen_point(engine::World& world, const std::optional<engine::ActiveCamera3d>& camera,
                                            glm::vec2 size, const touch::TargetRules& rules, std::uint16_t index) {
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
    // Eligibility is asked as if the actor were on screen; the window test follows on the next
    // line.
    if (a.index != index || !touch::target_eligible(target_candidate(a, t.translation(), true), rules)) continue;
    return viewport_point_in_window(camera, point_up(t, 60.0f), size);
  }
  return std::nullopt;
}

std::optional<glm::vec2> actor_local_point(engine::World& world, const engine::GlobalTransform* reference, std::uint16_t index) {
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::GlobalTransform>()) {
    if (a.index != index || a.dying) continue;
    // Without a reference the point stays in world space.
    const glm::vec3 at =
        reference ? glm::vec3(glm::inverse(reference->matrix) * glm::vec4(t.translation(), 1.0f)) : t.translation();
    return glm::vec2(at.x, at.y);
  }
  return std::nullopt;
}

}  // namespace orv::touch_play
