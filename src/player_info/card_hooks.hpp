#pragma once
// The card's test hooks: ORV_SCREEN_OF logs where named players stand on the canvas every 2 s;
// ORV_PLAYER_CARD ("name[,button]") opens a player's card, waits for the front's answer (and
// ORV_PLAYER_CARD_AT seconds) and presses the button; ORV_PLAYER_KUDOS then picks kudos kinds in
// the commend menu, 4 s after each answer. And the wiki look-up's pick of a player in the world.
#include "engine/core/world.hpp"

namespace orv::player_info {

void card_hooks(engine::World& world);
// In look-up mode a left click on a player in the world opens the player's card.
void wiki_lookup_pick(engine::World& world);

}  // namespace orv::player_info
