#pragma once
// Skill casts wait for the caster's cast animation: each cast record is watched until the cast
// action reaches its release frame, and only then is the skill's effect born. While a cast waits,
// a few skills get effects of their own (hand glows, flames, ice shells, the gathering light).
#include "actors/looks/gear_look.hpp"
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::effects {

struct Pending;

// Main effect set, every frame (the release check), then one pass a due effect tick.
void release_cast_effects(engine::World& world);

// Character looks cast in actions 38..155 but 142..144 (and not 72 while a nova is pending);
// monster looks in 3, 4, 8 and 9.
bool is_cast_action(std::uint64_t action, bool monster_look, std::uint16_t skill);
// The frame of the cast action at which the effect is born.
float release_frame(std::uint16_t skill, bool monster_look);
// The release check of one record against its caster's action and frame: true when released.
// `at_last_frame` is whether the action reached its last key; `hero` whether the caster is the hero.
bool check_release(Pending& record, std::uint64_t action, float frame, bool monster_look, bool at_last_frame, bool hero);

// The stage the buff tracker keeps for an object's charging skill (512 the hero), if any.
std::optional<std::uint8_t> skill_stage_of(const engine::World& world, std::uint16_t key);

}  // namespace orv::effects
