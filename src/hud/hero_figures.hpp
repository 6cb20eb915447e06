#pragma once
// Least form of the HUD's intake of the hero's figures: life, mana, their maximums, the ability
// gauge and the two speeds from the server's messages into Stats. The HUD's bars join it.
namespace engine {
class World;
}

namespace orv::hud {

void take_hero_figures(engine::World& world);

}  // namespace orv::hud
