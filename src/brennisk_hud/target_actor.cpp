/*
 * Decides whether an entity may be treated as a target, and hands an object id back only when the
 * actor found under it passes that same test.
 */
#include "brennisk_hud/target_actor.hpp"

#include "actors/actor.hpp"
#include "engine/core/visibility.hpp"

namespace orv::brennisk_hud {

bool is_target_actor(engine::World& world, engine::Entity e) {
  if (!world.alive(e)) return false;
  const actors::Actor* actor = world.get<actors::Actor>(e);
  if (!actor) return false;
  // An actor without a Visibility component passes; only an explicit Hidden rejects it.
  if (const auto* vis = world.get<engine::Visibility>(e); vis && *vis == engine::Visibility::Hidden) return false;
  return !actor->player_look || (actor->is_monster() && (actor->class_number == 700 || actor->class_number == 701));
}

std::optional<std::uint16_t> actor_state_by_id(engine::World& world, std::uint16_t id) {
  const auto* list = world.get_resource<actors::Actors>();
  if (!list) return std::nullopt;
  const std::optional<engine::Entity> e = list->find(id);
  if (!e || !is_target_actor(world, *e)) return std::nullopt;
  return id;
}

}  // namespace orv::brennisk_hud
