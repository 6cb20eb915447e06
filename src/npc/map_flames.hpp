#pragma once
// The fire objects of a map throw an occasional flame while the hero is near: 25 decisions a
// second whatever the frame rate, each near source flaming with chance 1/64.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::npc {

inline constexpr std::uint32_t kFlameSeed = 0x0F1A3E24;
inline constexpr float kFlameReach = 2400.0f;

// System (the fire plugin's): one effects::MapFlame per flame, at the source and its heading.
void spark_map_flames(engine::World& world);

}  // namespace orv::npc
