// Least forms until the buff tracker, the monster cast lightning and the arc storm are built:
// no skill stages are known (a nova counts 6), and the monster casts and the storm add nothing.
#include "effects/cast_release.hpp"

namespace orv::effects {

std::optional<std::uint8_t> skill_stage_of(const engine::World&, std::uint16_t) { return std::nullopt; }
void monster_cast_effects(engine::World&, const Pending&, std::optional<glm::vec3>) {}
void arc_storm(engine::World&, const Pending&, std::optional<glm::vec3>) {}

}  // namespace orv::effects
