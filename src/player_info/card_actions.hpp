#pragma once
// What the card's buttons do: the player's wiki profile and showcase, the command-window
// commands on the player (with the refusals that grey them), the gear view and the commend and
// report menus.
#include "engine/core/world.hpp"
#include "player_info/card_window.hpp"

#include <string>
#include <vector>

namespace orv::player_info {

// The commands the card offers, each with its refusal: none on our own card.
std::vector<CardCommand> card_commands(engine::World& world);
std::string refusal_text(cmdwin::Refusal refusal);

void card_presses(engine::World& world);
void card_button_pressed(engine::World& world, CardButton button);
void full_details_presses(engine::World& world);


}  // namespace orv::player_info
