/*
 * Builds a map from its record: loads the terrain, gathers the object list and spawns ground,
 * grass, clouds, objects, sea and effects under one root. The object list is made first and shared
 * by the later steps, so lights, seats, meshes and anchors all work from the same placements. The
 * terrain is used directly by the ground steps and then moved into the TerrainMap, through which
 * the object meshes read it. That map is handed back to the caller as the description of what was
 * built.
 */
#include "world/maps/builder.hpp"

#include "assets/shading/textures.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "orv/terrain/terrain_objects.hpp"
#include "paths/folders.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "world/objects/anchors.hpp"
#include "world/objects/clouds.hpp"
#include "world/components.hpp"
#include "world/terrain/grass.hpp"
#include "world/objects/object_tables.hpp"
#include "world/terrain/ground.hpp"
#include "world/maps/map_loading.hpp"
#include "world/objects/map_objects.hpp"
#include "world/objects/market.hpp"
#include "world/objects/object_lights.hpp"
#include "world/objects/seats.hpp"
#include "worlds/gate_objects.hpp"

#include <unordered_map>

namespace orv::world {

std::vector<PlacedObject> map_object_list(assets::AssetContext& ctx, const MapRecord& record,
                                          const orv::terrain::Terrain& terrain) {
  std::vector<PlacedObject> objects;
  // Without a readable objects file the list starts empty, and the gates and market pieces are
  // still added.
  if (auto records = orv::terrain::read_terrain_objects(objects_file_path(record))) {
    objects = placed_objects(*records);
  }
  // The removals come before the gates and market pieces are appended, so they can touch only
  // objects from the file.
  if (record.map == 2) drop_listed_objects(record.map, objects);
  for (const PlacedObject& gate : orv::worlds::pick_gate_model(record.map, terrain)) objects.push_back(gate);
  if (record.map == 2) {
    for (const MarketPlacement& piece : market_placements(terrain, orv::worlds::market_model_exists(24105))) {
      // The offset is worked out from the model's vertices as they lie at the piece's own angles
      // and scale. When the model does not read it stays empty, and the piece is still added to
      // the list.
      std::optional<glm::vec3> offset;
      if (auto posed = posed_object_model(ctx, record.folder, piece.type)) {
        offset = market_offset(piece, placed_vertices(posed_vertices(*posed), piece.angles, piece.scale));
      }
      objects.push_back(market_object(piece, offset));
    }
  }
  return objects;
}

namespace {

// The sea of folder 25: the glaze over the shore objects and the two sea layers, whose vertices
// the sea system writes every frame. The glaze material, when there is glaze.
std::optional<MaterialHandle> build_sea(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root,
                                        const MergedGeometry& glaze) {
  std::optional<MaterialHandle> glaze_material;
  // The handle is kept as well as spawned, so the caller can pass the very material that the glaze
  // entity uses on to the sheen.
  if (!glaze.empty()) {
    engine::Mesh mesh;
    mesh.positions = glaze.positions;
    mesh.normals = glaze.normals;
    mesh.uv0 = glaze.uvs;
    mesh.colors = glaze.colours;
    engine::StandardMaterial m;
    m.base_color = engine::Color::linear_rgba(0.3f, 0.3f, 0.3f, 0.3f);
    m.alpha_mode = engine::AlphaMode::Blend;
    m.unlit = true;
    // The bias sets the glaze apart in depth from the shore objects it lies over.
    m.depth_bias = 1.0f;
    glaze_material = ctx.materials.add(std::move(m));
    cmd.spawn(engine::Mesh3d{ctx.meshes.add(std::move(mesh))},
              engine::MeshMaterial3d<engine::StandardMaterial>{*glaze_material}, engine::ChildOf{root}, MapPart{});
  }
  const std::filesystem::path data = paths::data_dir();
  const auto water1 = assets::load_texture(ctx, data / "Object25" / "water1.OZT", false);
  const auto water2 = assets::load_texture(ctx, data / "Object25" / "water2.OZJ", false);
  for (std::uint8_t layer : {std::uint8_t{0}, std::uint8_t{1}}) {
    engine::StandardMaterial m;
    m.unlit = true;
    // No culling, so the surface is drawn from both sides.
    m.cull_mode = std::nullopt;
    if (layer == 0) {
      // A texture that fails to load leaves the layer without an image, but the layer is still
      // spawned.
      if (water1) m.base_color_texture = water1->image;
      m.base_color = engine::Color::linear_rgba(0.2f, 0.5f, 0.65f, 1.0f);
      m.alpha_mode = engine::AlphaMode::Blend;
    } else {
      if (water2) m.base_color_texture = water2->image;
      m.alpha_mode = engine::AlphaMode::Add;
    }
    engine::Mesh mesh;
    // Three vertices at one point give the mesh its attributes and draw nothing until the sea
    // system fills it. Culling is turned off for the entity below because bounds taken from this
    // single point would not fit the real surface.
    mesh.positions.assign(3, glm::vec3(0.0f));
    mesh.normals.assign(3, glm::vec3(0.0f, 0.0f, 1.0f));
    mesh.uv0.assign(3, glm::vec2(0.0f));
    cmd.spawn(engine::Mesh3d{ctx.meshes.add(std::move(mesh))},
              engine::MeshMaterial3d<engine::StandardMaterial>{ctx.materials.add(std::move(m))}, engine::Transform{},
              Sea{layer}, engine::NoFrustumCulling{}, engine::ChildOf{root}, MapPart{});
  }
  ORV_LOG(info, "orv_client::world", "world: Nethrine's sea, {} glazed vertices", glaze.positions.size());
  ORV_LOG(info, "orv_client::world", "world: the sea's water1 layer is alpha-tested at 0.25 and sorted after everything else");
  return glaze_material;
}

}  // namespace

TerrainMap build_world(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root, const MapRecord& record,
                       std::string_view stem, orv::terrain::Terrain terrain) {
  const std::vector<PlacedObject> objects = map_object_list(ctx, record, terrain);
  // The lights are worked out on terrain.light before the ground is built from the same terrain.
  ObjectLightsResult lights = bake_object_lights(terrain.light, objects, record.folder);
  build_terrain_batches(cmd, ctx, terrain, record, root);
  build_grass(cmd, ctx, terrain, record, map_folder(record), root);
  build_clouds(cmd, ctx, record.folder, objects, root);

  TerrainMap map;
  // The terrain parameter is empty of its data from here on; later steps must go through
  // map.terrain. The object meshes need this done first, since they look up the ground light in
  // the map.
  map.terrain = std::move(terrain);
  map.flickers = std::move(lights.flickers);
  map.seats = collect_seat_spots(objects, record.folder, record.map);
  map.record = record;
  map.root = root;
  map.light_stem = std::string(stem);

  // An empty resource replaces the passes of the map before, so none of its entities or light list
  // carry over.
  cmd.insert_resource(LightPasses{});
  spawn_torches(cmd, root, lights.torches);
  // These materials are made before the objects because the object build takes them, and the sheen
  // then needs both them and the build's result.
  const ShineMaterials shine = make_shine_materials(ctx, record.folder, objects);
  const MapObjectsResult result = build_map_objects(cmd, ctx, map, objects, shine);
  std::optional<MaterialHandle> glaze;
  if (record.folder == 25) glaze = build_sea(cmd, ctx, root, result.glaze);
  spawn_sheen(cmd, ctx, root, shine, result, glaze);

  // Anchors and glow sprites read bones of the first pose of the type's model.
  std::unordered_map<std::uint16_t, std::optional<std::vector<glm::mat4>>> bones;
  // Poses each type at most once for the two calls below. A failure is stored too, as an empty
  // entry, so it is not tried again. The lambda refers to locals of this function and must not be
  // kept after it returns.
  const BonesOf bones_of = [&](std::uint16_t type) -> std::optional<std::vector<glm::mat4>> {
    auto it = bones.find(type);
    if (it != bones.end()) return it->second;
    std::optional<std::vector<glm::mat4>> posed;
    if (auto path = object_model_path(record.folder, type)) {
      if (auto model = orv::bmd::read_bmd(ctx.cache.models, *path)) posed = orv::bmd::bone_matrices(*model, 0, 0.0f);
    }
    return bones.emplace(type, std::move(posed)).first->second;
  };
  spawn_fire_anchors(cmd, root, fire_anchors(record.folder, objects, bones_of));
  spawn_glow_sprites(cmd, ctx, root, record.folder, objects, bones_of);
  return map;
}

std::optional<TerrainMap> load_map(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root,
                                   const MapRecord& record, std::string_view stem) {
  // The background colour is set before the terrain is read, so it changes even when the load then
  // returns nothing.
  cmd.insert_resource(engine::ClearColor{map_clear_colour(record)});
  MapTerrainLoad load = load_map_terrain(record, stem);
  if (!load.terrain) return std::nullopt;
  return build_world(cmd, ctx, root, record, stem, std::move(*load.terrain));
}

}  // namespace orv::world
