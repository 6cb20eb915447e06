#pragma once
// What the world reads of the player's options.
#include "engine/core/world.hpp"

namespace orv::world {

// The enhanced-effects look: the menu's enhanced looks, off while its options are not there; this
// is the one place that asks.
bool enhanced_effects(const engine::World& world);

}  // namespace orv::world
