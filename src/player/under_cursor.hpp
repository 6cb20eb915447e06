#pragma once
// What the hero's click handling reads of features built beside it: the actor under the cursor
// (the combat hover), the ground item under the cursor, the operate spot under the
// cursor, as their own systems found them this frame.
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"

#include <cstdint>
#include <optional>

namespace orv::player {

struct ActorUnderCursor {
  engine::Entity entity;
  bool from_hover = false;  // the combat hover named it
};
// The combat hover's actor, else the first actor the cursor's ray meets.
std::optional<ActorUnderCursor> actor_under_cursor(engine::World& world);

struct DropUnderCursor {
  std::uint16_t index = 0;
  Tile tile{0, 0};
};
std::optional<DropUnderCursor> drop_under_cursor(engine::World& world);

std::optional<OperateSpot> operate_under_cursor(engine::World& world);


}  // namespace orv::player

namespace orv::actors {
struct Actor;
}
namespace orv::player {
// Whether an actor of the monster kind is an NPC one talks to (the monster table's business).
bool actor_is_npc(const actors::Actor& actor);
}  // namespace orv::player
