#pragma once
// Lookups the cast flow, the charge and the cast echoes share.
#include "assets/models/animated.hpp"
#include "engine/core/entity.hpp"
#include "player_core/path_search.hpp"
#include "skills/log_target.hpp"

#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::skills {

// The hero's entity (the one with the Player component).
std::optional<engine::Entity> hero_entity(engine::World& world);
// The game clock, seconds.
double clock_now(const engine::World& world);
// The current map's walk grid and number (empty without a map).
player::WalkGrid map_grid(engine::World& world);
// The model plays `action` once from its start at `speed` frames a second, blending from what it
// played.
void play_cast_action(assets::Animated& model, std::uint64_t action, float speed);
// A skill's cast action: as above, with skill 52's loop back to its cast frame.
void play_skill_cast(assets::Animated& model, std::uint16_t skill, std::uint64_t action, float speed);

}  // namespace orv::skills
