#pragma once
#include "engine/core/world.hpp"

namespace orv::events {

// On the Skarvane Keep maps the Zozadurez's weapon hangs on the back of whoever carries it: one
// model on the carrier's bone 47, rebuilt when the carrier or the weapon changes, gone when nobody
// in view carries it; it follows the carrier's pose and the ground's light.
void hang_zozadurez_weapon(engine::World& world);

}  // namespace orv::events
