#pragma once
// Where actors stand for the touch controls: a world point in the window, an actor's point up its
// own figure, the point the controls may show (follow with the pointer) for an actor, and an
// actor's ground point in another frame (the map root's).
#include "actors/actor.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "touch_core/target_choice.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace orv::touch_play {

// The point `units` world units up the actor's own up axis (its transform's third axis, which the
// map root turns into the world's up).
glm::vec3 point_up(const engine::GlobalTransform& t, float units);

// The world point projected by the camera, when it lands in the window: 0 <= x < w, 0 <= y < h.
std::optional<glm::vec2> viewport_point_in_window(const std::optional<engine::ActiveCamera3d>& camera, glm::vec3 world,
                                                  glm::vec2 size);

// The actor as the target choice sees it (the plain-monster and trap rules are the actors').
touch::TargetCandidate target_candidate(const actors::Actor& a, glm::vec3 world, bool on_screen);

// The window point 60 units up the actor of that network index, while it is one the controls may
// show under `rules` (touch::screen_rules) and the point is in the window.
std::optional<glm::vec2> actor_screen_point(engine::World& world, const std::optional<engine::ActiveCamera3d>& camera,
                                            glm::vec2 size, const touch::TargetRules& rules, std::uint16_t index);

// The ground point (x, y) of the actor of that network index in the reference's local space.
std::optional<glm::vec2> actor_local_point(engine::World& world, const engine::GlobalTransform* reference, std::uint16_t index);

}  // namespace orv::touch_play
