#pragma once
// The hero's walking along the planned path, one step packet per tile entered, with the echo
// watch; the same pass drives the orbit camera and the stance.
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"

#include <glm/gtc/quaternion.hpp>

namespace orv::player {

void walk_hero(engine::World& world);

// The hero's facing about the vertical axis toward a map direction: atan2(dy, dx) + 90 degrees.
glm::quat facing_toward(float dx, float dy);
// The 8-way direction code of a facing angle in degrees.
std::uint8_t direction_of_angle(float degrees);

}  // namespace orv::player
