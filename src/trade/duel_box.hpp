#pragma once
// The box that answers a duel challenge.
#include "engine/core/world.hpp"

namespace orv::trade {

// Entry 13: drawn when the duel record changed; gone without a challenge.
void draw_duel_box(engine::World& world);

}  // namespace orv::trade
