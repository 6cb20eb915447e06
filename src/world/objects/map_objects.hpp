#pragma once
// The object pass of the world builder: every map object drawn from its model. Display items get
// their item look; shared animated objects are gathered into sets that share their posing; static
// objects are merged into batches by texture and settings (roofs and moving looks on copies of
// their materials); marked objects get entities of their own; objects a flickering light reaches
// get relit meshes; fire, chrome and glaze copies of chosen meshes are merged per map.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "orv/models/bmd_model.hpp"
#include "world/objects/object_entities.hpp"
#include "world/objects/placement.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/mat4x4.hpp>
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

// Vertices merged per map for the fire layer, the chrome pass and the glaze.
struct MergedGeometry {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
  bool empty() const { return positions.empty(); }
};

// The shared materials of the fire layer (folder 5 only) and of the chrome passes (maps with a
// chrome object), made before the object pass.
struct ShineMaterials {
  std::optional<MaterialHandle> fire;
  std::optional<MaterialHandle> chrome;
  std::optional<MaterialHandle> chrome2;
};
// Whether the map's objects call for the chrome materials.
bool map_has_chrome(std::uint32_t folder, std::span<const PlacedObject> objects);
ShineMaterials make_shine_materials(assets::AssetContext& ctx, std::uint32_t folder,
                                    std::span<const PlacedObject> objects);

// Chrome mesh table: (folder, type, mesh index).
bool is_chrome_mesh(std::uint32_t folder, std::uint16_t type, std::size_t mesh_index);
// Glaze: folder 25, types below 67 outside the exclusion set.
bool is_glazed_type(std::uint32_t folder, std::uint16_t type);
// The fire layer's copies: folder 5, types 3, 4, 19 and 20.
bool is_fire_layer_type(std::uint32_t folder, std::uint16_t type);

// A chrome copy's texture coordinates and normal from the turned normal t and the scale k.
glm::vec2 chrome_uv(glm::vec3 turned_normal, float scale);
// The fire layer's colour for a shade s.
glm::vec4 fire_layer_colour(float shade);

struct MapObjectsResult {
  std::size_t objects = 0;
  std::size_t animated = 0;     // objects of shared sets
  std::size_t sets = 0;
  std::size_t set_meshes = 0;
  std::size_t relit = 0;        // relit mesh entities
  std::size_t marked = 0;
  std::size_t batches = 0;
  std::size_t display_items = 0;
  std::size_t fire_meshes = 0;    // on shared set objects
  std::size_t chrome_meshes = 0;  // on shared set objects
  MergedGeometry fire;
  MergedGeometry chrome;
  MergedGeometry glaze;
  std::vector<MaterialHandle> chrome_tints;
};

// The whole object pass; inserts RelitObjects and MovingLooks.
MapObjectsResult build_map_objects(engine::Commands& cmd, assets::AssetContext& ctx, const TerrainMap& map,
                                   std::span<const PlacedObject> objects, const ShineMaterials& shine);

// Spawns the merged fire-layer and chrome meshes, logs them and inserts SheenMaterials.
void spawn_sheen(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root, const ShineMaterials& shine,
                 const MapObjectsResult& result, std::optional<MaterialHandle> glaze);

}  // namespace orv::world
