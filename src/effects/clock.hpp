#pragma once
// The effect clock: ticks of 1/25 s, advanced once a frame before Update.
#include <cstdint>

namespace engine {
class World;
}

namespace orv::effects {

inline constexpr float kTicksPerSecond = 25.0f;

// `ticks` is the number of ticks that fell in this frame.
struct Clock {
  std::uint32_t total = 0;  // ticks since start
  std::uint32_t ticks = 0;
  float carry = 0.0f;       // ticks toward the next whole one
};

// Advances the clock by the frame's time (PreUpdate), so Update sees this frame's ticks.
void tick_effect_clock(engine::World& world);

}  // namespace orv::effects
