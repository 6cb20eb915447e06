#pragma once
// The per-tick arrow pass of the arrow flight effects: the celestial arrow's ribbons, the other
// arrows' ribbon heads, and each kind of arrow's trail of sprites, lights and waves.
#include "effects/machinery/context.hpp"
#include "effects/skills/arrow_flight.hpp"

#include "engine/core/entity.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace orv::effects {

// One flying arrow as the pass sees it.
struct ArrowInFlight {
  engine::Entity entity;
  glm::vec3 at{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  ArrowFlight flight;
  std::optional<std::uint32_t> trail;
  std::optional<std::uint32_t> core;
};

// One tick of one arrow; `tick` is the clock's tick count as the system read it.
void run_arrow_trail(FxContext& ctx, ArrowFlightMemory& memory, const ArrowInFlight& arrow, std::uint32_t tick,
                     bool enhanced);

}  // namespace orv::effects
