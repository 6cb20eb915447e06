#pragma once
// The effect clock: effects advance in ticks of 0.04 s, at most 5 a frame, and a long frame never
// leaves catch-up ticks for the next ones.
#include <cstdint>

namespace orv::effects {

inline constexpr float kTickSeconds = 0.04f;
inline constexpr std::uint32_t kMostTicksPerFrame = 5;

// The effect systems of each frame's Update: the clock runs first (Clock), then every per-tick
// effect system (Main), so all of them read this frame's ticks. Systems of other modules that
// read ticks_due order themselves after Clock. Draw is the drawing preparation after Update
// (PostUpdate, before transforms are propagated).
enum class EffectSystems : std::uint8_t { MapSwitch, Clock, Main, Draw };

struct Clock {
  float carry = 0.0f;              // seconds not yet turned into ticks, at most one tick's worth
  std::uint32_t ticks_due = 0;     // ticks to run in this frame, 0..5
  std::uint32_t tick_count = 0;    // ticks run since start, this frame's included (wraps)
};

// Adds a frame of `dt` seconds: sets ticks_due, keeps at most one tick of carry, counts the ticks.
void advance_clock(Clock& clock, float dt);

}  // namespace orv::effects
