#pragma once
// The Xelvorn boss (monster 275): his staff's glow while he lives, his two attacks read from his
// action and frame, and his death: the staff gone, a burst of spirits, the break into eight pieces
// and his ghost. It reads the actors and spawns kind-85 effects, sprites, ribbons and sounds.
#include "engine/core/entity.hpp"

#include <cstdint>
#include <unordered_map>

namespace engine {
class App;
class World;
}

namespace orv::effects::xelvorn {

inline constexpr std::uint16_t kXelvorn = 275;

// How far a boss's death has come.
struct DeathRecord {
  std::uint32_t ticks = 0;
  std::uint8_t stage = 0;  // 0 new, 1 staff gone, 2 burst, 3 broken apart
  float step = 0.0f;       // death frames per tick
  float frame = 0.0f;      // the die frame reached
};

// What the system keeps between frames, by boss entity (never pruned: bosses are few).
struct BossMemory {
  std::unordered_map<engine::Entity, std::uint8_t> latch;
  std::unordered_map<engine::Entity, DeathRecord> deaths;
};

void xelvorn_boss_effects(engine::World& world);

// The die frame after one more tick of `record` on a death action of `frames` frames.
float next_die_frame(const DeathRecord& record, float frames);

// The boss system, the shell and the ghost registered where the effects schedule orders them.
void add_xelvorn_systems(engine::App& app);

}  // namespace orv::effects::xelvorn
