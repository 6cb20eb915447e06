// Least form until the buff tracker keeps the skill stages: none is known, so a nova counts 6.
#include "effects/cast_release.hpp"

namespace orv::effects {

std::optional<std::uint8_t> skill_stage_of(const engine::World&, std::uint16_t) { return std::nullopt; }

}  // namespace orv::effects
