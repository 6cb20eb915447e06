#pragma once
// While the full map is open and the hero is in a party, the party list is asked for (C1 03 42)
// every 2 seconds, so what the map shows of the party stays current.
#include "engine/core/world.hpp"

namespace orv::mapview {

void refresh_party_on_map(engine::World& world);

}  // namespace orv::mapview
