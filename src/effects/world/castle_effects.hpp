#pragma once
// Smoke puffs on the ground for every CastleSmoke message (with a camera jolt for some), and on
// the Zaldrin Castle maps (18 to 23) thunder striking the pillars near the hero and spirits rising
// around it.
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <optional>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// What the castle effects keep for the run: the pillar model's bone matrix (read on the first run
// on the castle maps) and the counts of thunderbolts and spirits, which ration their log lines.
struct CastleEffectsState {
  std::optional<glm::mat4> pillar_bone;
  std::uint64_t thunderbolts = 0;
  std::uint64_t spirits = 0;
};

bool is_zaldrin_castle_map(std::uint16_t map);

void castle_effects(engine::World& world);

void add_castle_effect_systems(engine::App& app);

}  // namespace orv::effects
