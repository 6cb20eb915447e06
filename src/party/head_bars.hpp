#pragma once
// Life bars over the heads of the party members in view, the hero included: ten steps, one per
// tenth of life, and a tip with the life when the pointer is on the bar.
#include "engine/core/world.hpp"

namespace orv::party {

void party_head_bars(engine::World& world);

}  // namespace orv::party
