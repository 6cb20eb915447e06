#pragma once
// The visual effect of one skill cast, by skill number: models, effect entities, sprites,
// ribbons and sounds. Called once per released cast; unknown skills make nothing.
#include "actors/looks/gear_look.hpp"
#include "effects/machinery/context.hpp"

#include "engine/core/transform.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace orv::effects {

struct SkillCast {
  std::uint16_t skill = 0;
  engine::Entity caster{};
  engine::Transform caster_transform{};
  std::optional<glm::vec3> target_point;   // where the skill was cast at
  std::optional<engine::Entity> target;    // whom it was cast at
  std::optional<glm::vec3> other_point;    // the aimed tile's point (area skills), preferred where a skill uses it
  std::optional<actors::GearLook> look;    // the caster's gear: slot 0 the weapon, slot 1 the other hand
  std::optional<std::uint16_t> monster;    // the caster's monster number; none for characters
};

void spawn_skill_effect(FxContext& ctx, const SkillCast& cast);

// The caster's facing in the ground plane, (0, -1, 0) when it has none; and the cast direction:
// toward the target point when it lies elsewhere, else the facing.
glm::vec3 cast_facing(const engine::Transform& caster);
glm::vec3 cast_direction(const engine::Transform& caster, std::optional<glm::vec3> target_point);

}  // namespace orv::effects
