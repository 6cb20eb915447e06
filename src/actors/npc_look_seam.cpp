// Least form of the developer switch that dresses monster and NPC classes as players: no class
// has a player-like look.
#include "actors/actor_seams.hpp"

namespace orv::actors {

std::optional<PlayerLikeLook> npc_player_look(std::uint16_t) { return std::nullopt; }

}  // namespace orv::actors
