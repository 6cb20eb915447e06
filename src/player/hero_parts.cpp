#include "player/plugin_parts.hpp"

namespace orv::player {

// Least form: the hero's model, operate spots, gates and input hygiene register here.
void add_hero_startup(engine::App&) {}
void add_hero_input_hygiene(engine::App&) {}
void add_hero_world_systems(engine::App&) {}

}  // namespace orv::player
