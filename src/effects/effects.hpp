#pragma once
// Least form of the effects module (the effect systems themselves come later): the one shared
// random generator, the effect clock with its ticks per frame, the buff lists by network index,
// and the plugin that keeps the clock.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The effect clock: ticks of 1/25 s. `ticks` is the number of ticks that fell in this frame.
struct Clock {
  std::uint32_t total = 0;  // ticks since start
  std::uint32_t ticks = 0;
  float carry = 0.0f;       // seconds toward the next tick
};

inline constexpr float kTicksPerSecond = 25.0f;

// Active buff effect numbers by network index (512 the hero).
struct Buffs {
  std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> by_index;
};

// Whether the key's list holds the byte; false for a key without a list.
bool byte_list_has(const Buffs& buffs, std::uint32_t key, std::uint8_t byte);

// The process-wide xorshift generator the effect and actor systems draw from in frame order
// (start 0x9E3779B9). A draw steps it once and gives (x mod 10000) / 10000. Main thread only.
float shared_draw();
std::uint32_t shared_rng_state();
void set_shared_rng_state(std::uint32_t state);

// Advances the clock by the frame's time (PreUpdate), so Update sees this frame's ticks.
void tick_effect_clock(engine::World& world);

struct EffectsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::effects
