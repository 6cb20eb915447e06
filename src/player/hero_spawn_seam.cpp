// Least form: the hero's model and its spawn come with the hero's own systems; until then a bare
// entity carries the hero's state under the map root so the walk, the camera and the messages run.
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "player/hero_seams.hpp"
#include "world/terrain_map.hpp"

namespace orv::player {

void ensure_hero_entity(engine::World& world) {
  if (world.count<Player>() > 0) return;
  auto cmd = world.commands();
  auto hero = cmd.spawn(Player{}, engine::Transform{}, engine::Visibility::Inherited);
  if (const auto* map = world.get_resource<world::TerrainMap>(); map && world.alive(map->root)) {
    hero.insert(engine::ChildOf{map->root});
  }
}

}  // namespace orv::player
