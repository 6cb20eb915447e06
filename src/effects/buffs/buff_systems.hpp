#pragma once
// The buff tracker and the systems that show what it keeps: the spells on their way to each
// character, the tints of buffed characters and the buff and stun visuals on actors.
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>

namespace engine {
class App;
}

namespace orv::effects {

// Keeps `Buffs` (effect lists and skill stages) from this frame's network events.
void track_buffs(engine::World& world);
// Counts the spells on their way to each character into `Inbound`.
void track_inbound_spells(engine::World& world);
// Keeps the `Tint` of every model under effect 55 or 56 in step with `Buffs`.
void tint_buffed_characters(engine::World& world);
// Stun flares, charge auras, buff rings, hand glows, shoulder sparks and skulls on actors.
void show_buff_visuals(engine::World& world);

// Registers the four systems above in the main effect set.
void add_buff_systems(engine::App& app);

}  // namespace orv::effects
