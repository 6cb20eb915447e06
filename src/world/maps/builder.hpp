#pragma once
// The world builder: a loaded map's terrain turned into entities under the map root, every one
// tagged MapPart, and the TerrainMap that describes the built map.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/maps/map_records.hpp"
#include "world/objects/placement.hpp"
#include "world/terrain/terrain_map.hpp"

#include <string_view>
#include <vector>

namespace orv::world {

// The map's object list: the objects file, map 2's removals, the gates and map 2's market.
std::vector<PlacedObject> map_object_list(assets::AssetContext& ctx, const MapRecord& record,
                                          const orv::terrain::Terrain& terrain);

TerrainMap build_world(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root, const MapRecord& record,
                       std::string_view stem, orv::terrain::Terrain terrain);

// The whole map load: terrain files with their light map and shading, the background colour and
// the builder. Nothing when the map's terrain files are missing.
std::optional<TerrainMap> load_map(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root,
                                   const MapRecord& record, std::string_view stem);

}  // namespace orv::world
