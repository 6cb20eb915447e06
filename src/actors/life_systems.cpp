/*
 * Defines the add_life_systems step of ActorsPlugin::build, which registers no systems.
 */
#include "actors/plugin_parts.hpp"

namespace orv::actors {

void add_life_systems(engine::App&) {}

}  // namespace orv::actors
