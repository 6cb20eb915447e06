/*
 * Turns frame time into whole ticks: from no carry, 0.1 s gives 2 ticks and carries 0.02 s; 1 s
 * gives 5 and its 0.8 s rest is cut to 0.04 s.
 */
#include "effects_core/clock.hpp"

#include <algorithm>
#include <cmath>

namespace orv::effects {

void advance_clock(Clock& clock, float dt) {
  // A NaN, infinite or negative dt adds no time.
  if (std::isfinite(dt) && dt > 0.0f) clock.carry += dt;
  if (!std::isfinite(clock.carry) || clock.carry < 0.0f) clock.carry = 0.0f;
  const float whole = std::floor(clock.carry / kTickSeconds);
  clock.ticks_due = whole <= 0.0f ? 0u : static_cast<std::uint32_t>(std::min(whole, float(kMostTicksPerFrame)));
  clock.carry = std::min(clock.carry - float(clock.ticks_due) * kTickSeconds, kTickSeconds);
  if (clock.carry < 0.0f) clock.carry = 0.0f;  // rounding of a whole number of ticks
  clock.tick_count += clock.ticks_due;
}

}  // namespace orv::effects
