#pragma once
// The helper gives way to the player and the game: pauses while the player plays or a shop,
// store, vault or mix window is open, follows a weapon change into the skill slots, fills the
// buff slots while no settings are known, keeps the raven's order and stops on leaving the world.
#include "engine/core/world.hpp"

namespace orv::helper {

void fill_buff_slots(engine::World& world);
void pause_while_player_plays(engine::World& world);
void pause_while_window_open(engine::World& world);
void follow_weapon_skill(engine::World& world);
void keep_raven_order(engine::World& world);
void stop_on_leaving_game(engine::World& world);

}  // namespace orv::helper
