#pragma once
// The hero's click handling: mouse presses in the world become walk, attack, talk, pick-up and
// seat intents; the walk-target marker and the wings notice.
#include "engine/core/world.hpp"

namespace orv::player {

void handle_world_click(engine::World& world);
void hide_move_marker(engine::World& world);
void warn_wings_needed(engine::World& world);

}  // namespace orv::player
