#pragma once
// What the world reads of the player's options.
#include "engine/core/world.hpp"

namespace orv::world {

// The enhanced-effects look. The options hold no such switch yet, so the vanilla look is drawn
// until they do; this is the one place that asks.
bool enhanced_effects(const engine::World& world);

}  // namespace orv::world
