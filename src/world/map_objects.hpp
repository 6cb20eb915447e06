#pragma once
// The map objects' models: posed once per type, shaded by the object's light and drawn as merged
// static batches per texture, marked objects as MapObject entities with meshes of their own.
// This is the one place the builder hands its objects to; the full object passes (shared animated
// sets, relit meshes, moving looks, roofs) replace it.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "orv/bmd_model.hpp"
#include "world/placement.hpp"
#include "world/terrain_map.hpp"

#include <glm/vec3.hpp>

#include <optional>
#include <span>
#include <vector>

namespace orv::world {

// The object type's model posed at action 0, frame 0, or nothing when it has no model file or the
// file does not read.
struct PosedModel {
  orv::bmd::SharedBmd model;
  std::vector<glm::mat4> bones;
};
std::optional<PosedModel> posed_object_model(assets::AssetContext& ctx, std::uint32_t folder, std::uint16_t type);
// Every posed vertex of the model (all meshes).
std::vector<glm::vec3> posed_vertices(const PosedModel& posed);

struct MapObjectsResult {
  std::size_t marked = 0;
  std::size_t batched = 0;   // objects merged into static batches
  std::size_t batches = 0;   // batch meshes
  std::size_t missing = 0;   // objects without a model
};

MapObjectsResult build_map_objects(engine::Commands& cmd, assets::AssetContext& ctx, const TerrainMap& map,
                                   std::span<const PlacedObject> objects);

}  // namespace orv::world
