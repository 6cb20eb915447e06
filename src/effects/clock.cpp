/*
 * Turns frame time into whole ticks and carries the fraction over: 0.05 s makes 1.25, so one tick
 * now and 0.25 kept; zero, negative or non-finite times add nothing.
 */
#include "effects/clock.hpp"

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

#include <cmath>

namespace orv::effects {

void tick_effect_clock(engine::World& world) {
  Clock& clock = world.resource_mut<Clock>();
  const float dt = world.resource<engine::Time>().delta_secs;
  clock.carry += std::isfinite(dt) && dt > 0.0f ? dt * kTicksPerSecond : 0.0f;
  const float whole = std::floor(clock.carry);
  clock.ticks = static_cast<std::uint32_t>(whole);
  clock.carry -= whole;
  clock.total += clock.ticks;
}

}  // namespace orv::effects
