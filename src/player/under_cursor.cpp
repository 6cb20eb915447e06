// What lies under the cursor as the neighbouring features found it this frame: the combat hover's
// actor, the ground items' hovered item and the hero's operate spot.
#include "actors/actor.hpp"
#include "combat_core/hovered.hpp"
#include "drops/drops.hpp"
#include "player/operate_spots.hpp"
#include "player/under_cursor.hpp"
#include "world/objects/object_entities.hpp"

namespace orv::player {

std::optional<ActorUnderCursor> actor_under_cursor(engine::World& world) {
  const auto* hovered = world.get_resource<combat::Hovered>();
  if (!hovered || !hovered->entity || !world.alive(*hovered->entity)) return std::nullopt;
  return ActorUnderCursor{*hovered->entity, true};
}

std::optional<DropUnderCursor> drop_under_cursor(engine::World& world) {
  const auto* hovered = world.get_resource<drops::HoveredDrop>();
  if (!hovered || !hovered->item) return std::nullopt;
  return DropUnderCursor{hovered->item->index,
                         {static_cast<std::int32_t>(hovered->item->tile_x), static_cast<std::int32_t>(hovered->item->tile_y)}};
}

std::optional<OperateSpot> operate_under_cursor(engine::World& world) {
  const auto* hovered = world.get_resource<world::HoveredOperate>();
  if (!hovered || !hovered->spot) return std::nullopt;
  return operate_spot_of(*hovered->spot, hovered->cursor);
}

// NPCs carry a name box; the monsters one fights are shown without one.
bool actor_is_npc(const actors::Actor& actor) { return actors::is_npc(actor); }

}  // namespace orv::player
