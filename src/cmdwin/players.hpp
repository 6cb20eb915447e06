#pragma once
// Looking up the hero and the players a command is aimed at, and telling the player.
#include "cmdwin/command_state.hpp"
#include "cmdwin/refusals.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class World;
}
namespace orv::actors {
struct Actor;
}

namespace orv::cmdwin {

// The larger of the two tile differences.
std::int32_t tile_distance(Tile a, Tile b);
// "[x, y]".
std::string tile_text(Tile t);

std::optional<Tile> hero_tile(engine::World& world);

// The actor shown for a network index, alive or not; null when none is in view.
const actors::Actor* actor_of_index(engine::World& world, std::uint16_t index);
// The same, only a living player.
const actors::Actor* living_player(engine::World& world, std::uint16_t index);

// The actor under the pointer (the hovered actor) that an armed command goes to, as its pointer
// tag names it; null over no actor.
const actors::Actor* actor_for_command(engine::World& world);

// Posts the notice to the chat's notice ring and log.
void tell(engine::World& world, const Notice& notice);

// Resolves the command on the player and sends the social action, or tells the refusal; with the
// log lines of both.
void resolve_and_send(engine::World& world, CommandKind command, std::uint16_t target, const std::string& name);

// Ends the follow without a notice.
void stop_following(Following& following);

}  // namespace orv::cmdwin
