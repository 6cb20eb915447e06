#include "world/terrain/model_ground.hpp"

#include "engine/core/world.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::world {

std::optional<assets::ModelGround> read_model_ground(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  if (!map || map->terrain.heights.empty()) return std::nullopt;
  const GroundHidden* hidden = world.get_resource<GroundHidden>();
  assets::ModelGround ground;
  ground.map = map->record.map;
  ground.heights = map->terrain.heights;
  ground.ground_hidden = hidden && hidden->hidden;
  // The resource lives as long as the world; the map it points at may be replaced by the next
  // switch, so the light is read through the world at call time, not through a captured pointer.
  ground.light = [&world](float x, float y) {
    const TerrainMap* current = world.get_resource<TerrainMap>();
    return current ? terrain_light_at(*current, x, y) : glm::vec3(1.0f);
  };
  ground.root = map->root;
  return ground;
}

}  // namespace orv::world
