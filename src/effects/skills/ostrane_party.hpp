#pragma once
// The Ostrane class's party cast: laser ribbons rise from the other party members in view and
// dive onto the caster, a flash starts at the caster, and late in the action two skill models
// flash at the caster's bone 33.
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::effects {

struct Joint;

// Whether a character playing `action` casts the party skill: actions 85 and 95, and 152 for
// class code 5 (`class_code` is nothing for monsters).
bool casts_ostrane_party_skill(std::uint64_t action, std::optional<std::uint32_t> class_code);

// The facing of a transform in the ground plane: its rotation applied to (0, -1, 0), normalised in
// x and y; (0, -1) when that cannot be normalised.
glm::vec2 plane_facing(const engine::Transform& transform);

// One laser ribbon from a party member at `member` diving onto `caster`; draws three values.
// The caller gives it its id.
Joint ostrane_party_ribbon(glm::vec3 member, engine::Entity caster);

// Runs the party skill's effects of every casting character, once per due tick.
void show_ostrane_party_skill(engine::World& world);

}  // namespace orv::effects
