#pragma once
// The hand-off of kind 85 to the Xelvorn boss-fight effects.
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/quake.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace orv::effects {

// Steps one Xelvorn effect for one pass: `params` are its kind-part bytes 8..47, `target` the
// hero's point (the effect's own when there is no hero). True when the effect is finished.
bool animate_xelvorn_effects(FxFrame& frame, Fx& fx, const std::array<std::uint8_t, 40>& params, glm::vec3 target,
                             glm::vec3 pos, Quake& quake);

}  // namespace orv::effects
