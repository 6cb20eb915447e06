#pragma once
// What the right button's input calls of the cursor targeting and of the charged skill, which the
// cast flow owns; the least forms in cast_input_seam.cpp stand in until they are connected.
#include "engine/core/entity.hpp"
#include "skills_core/skills.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class World;
}

namespace orv::skills::input_seam {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};  // map frame: x, y on the ground, z up
};

// The camera's ray through the cursor; none outside the window or without a camera.
std::optional<Ray> cursor_ray(engine::World& world);
// The ground tile and the exact ground point under the cursor.
std::optional<std::pair<std::int32_t, std::int32_t>> cursor_ground_tile(engine::World& world);
std::optional<glm::vec3> cursor_ground_point(engine::World& world);
// The living actor with that network index.
std::optional<engine::Entity> actor_by_index(engine::World& world, std::uint16_t index);

// The hero's mana; none while it is unknown.
std::optional<std::uint32_t> hero_mana(engine::World& world);
// The text the log lines print for an aim.
std::string aim_text(const CastAim& aim);

// The charged skill's mouse half: the start when its rules hold (true when it started), the
// release at a target, and the drop when the hero died.
bool start_charge_by_mouse(engine::World& world);
void release_charge_by_mouse(engine::World& world, std::uint16_t target);
void drop_charge_on_death(engine::World& world);

}  // namespace orv::skills::input_seam
