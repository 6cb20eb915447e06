#pragma once
#include "engine/core/world.hpp"

namespace orv::events {

// Over the Skarvane Keep maps, a flare near the hero now and then (a quarter of the effect steps).
void spark_over_keep(engine::World& world);

}  // namespace orv::events
