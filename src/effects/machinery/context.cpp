/*
 * Builds the context a running system hands to the spawners, and reads ground height from the
 * terrain or from four corner heights.
 */
#include "effects/machinery/context.hpp"

#include "effects/machinery/scene.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::effects {

FxContext fx_context(engine::World& world, assets::AssetContext* assets) {
  return FxContext{world, world.commands(), world.resource_mut<Scene>(), world.get_resource<world::TerrainMap>(), assets};
}

float ground_at(const FxContext& ctx, float x, float y) {
  return ctx.map != nullptr ? terrain::terrain_height_at(ctx.map->terrain, x, y) : 0.0f;
}

float FxPass::ground_height() const {
  // The cast drops the fraction, as tile_x is never negative: at 12.25 fx is 0.25, and corners 100
  // and 140 blend to 110.
  const float fx = tile_x - static_cast<float>(static_cast<int>(tile_x));
  const float fy = tile_y - static_cast<float>(static_cast<int>(tile_y));
  const float a = corners[0] + (corners[1] - corners[0]) * fx;
  const float b = corners[2] + (corners[3] - corners[2]) * fx;
  return a + (b - a) * fy;
}

}  // namespace orv::effects
