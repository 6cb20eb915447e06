#pragma once
// The one gate of every developer switch that acts for the player (types, clicks, sends packets,
// moves the hero, buys, sends chat lines): it acts only while the game server is this computer
// (engine/net/this_computer.hpp). Off it the switch does nothing, and the first refusal of each
// switch logs "dev: {switch} refused: the game server {host} is not this computer".
#include "engine/core/world.hpp"

#include <string_view>

namespace orv::dev {

// Whether the switch `name` may act now. The game server is the session's when one is set up
// with its host, else the configured address's.
bool acts_here(const engine::World& world, std::string_view name);

}  // namespace orv::dev
