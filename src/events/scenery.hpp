#pragma once
#include "engine/core/world.hpp"

namespace orv::events {

// Over the Skarvane Keep maps, a flare near the hero now and then (a quarter of the effect steps).
void spark_over_keep(engine::World& world);

// The statues (classes 152..158) stand frozen on the last frame of action 0, unless a record lets
// one rise; a record names the actor and lasts 5 s.
void raise_statues(engine::World& world);

// While the sky flags are on: the sky darkens around the hero, a meteor falls every 1.6 s and up to
// five dragons bob across; every flyer goes when its life ends or the flags go off.
void run_sky_show(engine::World& world);

}  // namespace orv::events
