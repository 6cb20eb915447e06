/*
 * Keeps the effect clock and the shared random generator. The tick system turns frame time into
 * whole ticks before Update, carrying the remainder over to the next frame.
 */
#include "effects/effects.hpp"

#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace orv::effects {
namespace {

std::uint32_t g_rng = 0x9E3779B9u;

}  // namespace

bool byte_list_has(const Buffs& buffs, std::uint32_t key, std::uint8_t byte) {
  const auto it = buffs.by_index.find(key);
  if (it == buffs.by_index.end()) return false;
  return std::find(it->second.begin(), it->second.end(), byte) != it->second.end();
}

float shared_draw() {
  // The state must not be zero: these shifts and xors map zero to itself, so each later draw would
  // give 0.
  std::uint32_t x = g_rng;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  g_rng = x;
  return static_cast<float>(x % 10000u) / 10000.0f;
}

std::uint32_t shared_rng_state() { return g_rng; }
void set_shared_rng_state(std::uint32_t state) { g_rng = state; }

void tick_effect_clock(engine::World& world) {
  Clock& clock = world.resource_mut<Clock>();
  const float dt = world.resource<engine::Time>().delta_secs;
  // The carry is counted in ticks: 0.1 s adds 2.5, so 2 fall due and 0.5 stays. A negative or
  // non-finite frame time adds nothing.
  clock.carry += std::isfinite(dt) && dt > 0.0f ? dt * kTicksPerSecond : 0.0f;
  const float whole = std::floor(clock.carry);
  clock.ticks = static_cast<std::uint32_t>(whole);
  clock.carry -= whole;
  clock.total += clock.ticks;
}

void EffectsPlugin::build(engine::App& app) {
  app.init_resource<Clock>();
  app.init_resource<Buffs>();
  app.add_systems(engine::PreUpdate, tick_effect_clock);
}

}  // namespace orv::effects
