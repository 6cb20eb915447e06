/*
 * Turns terrain tiles into triangle batches grouped by texture, along two routes. The standing
 * ground goes from collect_terrain_batches through layer_batch_mesh and layer_material into
 * entities spawned by build_terrain_batches, which also sets up the water data. The light passes
 * hand ready-made corners to push_tile_quad, and build_batch_mesh spawns a pass once and
 * afterwards rewrites its mesh in place. The routes weigh the layers differently: the ground
 * blends the upper layer over a full base, while the passes add both layers, each scaled by its
 * share.
 */
#include "world/terrain/ground.hpp"

#include "assets/shading/effect_textures.hpp"
#include "assets/shading/textures.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "paths/folders.hpp"
#include "world/maps/map_loading.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv::world {

namespace {

// Two triangles that share the diagonal from corner 0 to corner 2; callers give the corners in
// order around the tile.
constexpr std::array<int, 6> kQuadOrder{0, 1, 2, 0, 2, 3};

// True only for the water tile in the upper layer of a map with the flag. Vertex colours, texture
// scale and material all depend on this one test and have to agree; water in the base layer counts
// as an ordinary tile.
bool water_case(std::uint8_t texture, std::uint8_t layer, bool water_flag) {
  return water_flag && layer == 1 && texture == kWaterTile;
}

}  // namespace

TileTextures map_tile_textures(assets::AssetContext& ctx, const MapRecord& record,
                               const std::filesystem::path& fallback) {
  const std::vector<std::string> stems(record.tile_textures.begin(), record.tile_textures.end());
  return assets::terrain_tile_textures(ctx, stems, map_folder(record), fallback, 0, 14);
}

void push_tile_quad(PassBatches& batches, const TileTextures& textures, bool water_apart, std::uint8_t texture,
                    std::uint8_t layer, const std::array<QuadCorner, 4>& corners) {
  if (texture >= textures.size() || !textures[texture]) return;
  if (layer == 1 && texture == kWaterTile && water_apart) return;
  // A tile spans 64 texels, so a texture 256 wide gives 0.25 and repeats every four tiles.
  const float s = 64.0f / static_cast<float>(textures[texture]->width);
  TileBatch& batch = batches[texture];
  for (int k : kQuadOrder) {
    const QuadCorner& c = corners[static_cast<std::size_t>(k)];
    const float a = static_cast<float>(c.alpha) / 255.0f;
    // The two shares add up to 1, so base and upper quads drawn additively give the corner's
    // colour once. Alpha 51 gives 0.8 for the base and 0.2 for the upper layer. The share scales
    // the colour because the pass material adds.
    const float w = layer == 0 ? 1.0f - a : a;
    batch.positions.push_back(c.position);
    batch.uvs.emplace_back(static_cast<float>(c.grid.x) * s, static_cast<float>(c.grid.y) * s);
    batch.colours.emplace_back(c.colour * w, 1.0f);
  }
}

// Reads the grids at (x + 1, y + 1) unchecked, so the caller has to test their sizes and stay
// within 0..251, as collect_terrain_batches does.
void push_tile_quad_by_layer(LayerBatches& batches, const TileTextures& textures, bool water_flag,
                             std::uint8_t texture, std::uint8_t layer, const orv::terrain::Terrain& terrain,
                             std::int32_t x, std::int32_t y) {
  if (texture >= textures.size() || !textures[texture]) return;
  const bool water = water_case(texture, layer, water_flag);
  // Water is stretched four times as wide: 16 texels a tile, so a texture 256 wide repeats every
  // 16 tiles.
  const float s = (water ? 16.0f : 64.0f) / static_cast<float>(textures[texture]->width);
  const std::array<glm::ivec2, 4> grid{glm::ivec2{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
  TileBatch& batch = batches[{texture, layer}];
  for (int k : kQuadOrder) {
    const glm::ivec2 g = grid[static_cast<std::size_t>(k)];
    const std::size_t i = static_cast<std::size_t>(g.y) * 256 + static_cast<std::size_t>(g.x);
    batch.positions.emplace_back(static_cast<float>(g.x) * 100.0f, static_cast<float>(g.y) * 100.0f,
                                 terrain.heights[i]);
    batch.uvs.emplace_back(static_cast<float>(g.x) * s, static_cast<float>(g.y) * s);
    const glm::vec3 light = glm::min(terrain.light[i], glm::vec3(1.0f));
    const float alpha = static_cast<float>(terrain.alpha[i]) / 255.0f;
    if (water) {
      // Added water carries its strength in the colour and takes no baked light.
      batch.colours.emplace_back(alpha, alpha, alpha, 1.0f);
    } else {
      // The base stays at alpha 1 and is not weighted, because the upper layer is blended over it
      // by its own alpha.
      batch.colours.emplace_back(light, layer == 1 ? alpha : 1.0f);
    }
  }
}

LayerBatches collect_terrain_batches(const orv::terrain::Terrain& terrain, const TileTextures& textures,
                                     bool water_flag) {
  LayerBatches batches;
  if (terrain.heights.size() < orv::terrain::kCells || terrain.light.size() < orv::terrain::kCells ||
      terrain.alpha.size() < orv::terrain::kCells || terrain.layer1.size() < orv::terrain::kCells ||
      terrain.layer2.size() < orv::terrain::kCells || terrain.attributes.size() < orv::terrain::kCells) {
    return batches;
  }
  for (std::int32_t y = 0; y < 252; ++y) {
    for (std::int32_t x = 0; x < 252; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x);
      // Cells with this bit get neither layer; the grass and the light passes test the same bit.
      if (terrain.attributes[i] & 0x08) continue;
      const std::uint8_t a0 = terrain.alpha[i], a1 = terrain.alpha[i + 1], a2 = terrain.alpha[i + 257],
                         a3 = terrain.alpha[i + 256];
      // A layer is dropped only when all four corners agree: 255 everywhere hides the base, 0
      // everywhere leaves nothing of the upper. Corners of 255, 255, 255 and 254 still draw both.
      const bool only_upper = a0 == 255 && a1 == 255 && a2 == 255 && a3 == 255;
      const bool only_base = a0 == 0 && a1 == 0 && a2 == 0 && a3 == 0;
      if (!only_upper) push_tile_quad_by_layer(batches, textures, water_flag, terrain.layer1[i], 0, terrain, x, y);
      // 255 in the second layer's grid means the cell has no upper tile.
      if (!only_base && terrain.layer2[i] != 255) {
        push_tile_quad_by_layer(batches, textures, water_flag, terrain.layer2[i], 1, terrain, x, y);
      }
    }
  }
  return batches;
}

namespace {

engine::Mesh batch_mesh(const TileBatch& batch, float far_z) {
  engine::Mesh mesh;
  mesh.positions = batch.positions;
  mesh.uv0 = batch.uvs;
  mesh.colors = batch.colours;
  // The three vertices share one point, so the triangle has no area and draws nothing; it only
  // stretches the bounds. It also makes the mesh three vertices longer than its batch.
  for (int k = 0; k < 3; ++k) {
    mesh.positions.emplace_back(0.0f, 0.0f, far_z);
    mesh.uv0.emplace_back(0.0f, 0.0f);
    mesh.colors.emplace_back(0.0f);
  }
  return mesh;
}

// The caustic frames of the water, "Object8/wtNN.OZJ", in number order; numbers the game data
// lacks are left out.
std::vector<engine::Handle<engine::Image>> caustic_frames(assets::AssetContext& ctx) {
  constexpr int kMostFrames = 32;
  std::vector<engine::Handle<engine::Image>> frames;
  for (int n = 0; n < kMostFrames; ++n) {
    if (auto t = assets::load_caustics_texture(ctx, n)) frames.push_back(t->image);
  }
  return frames;
}

}  // namespace

// An empty batch still yields a valid mesh, so a pass with nothing left to draw can be blanked
// without removing its entity.
engine::Mesh pass_batch_mesh(const TileBatch& batch) {
  if (batch.positions.empty()) {
    engine::Mesh mesh;
    mesh.positions.assign(3, glm::vec3(0.0f));
    mesh.uv0.assign(3, glm::vec2(0.0f));
    mesh.colors.assign(3, glm::vec4(0.0f));
    return mesh;
  }
  return batch_mesh(batch, -500000.0f);
}

engine::Mesh layer_batch_mesh(const TileBatch& batch, std::uint8_t layer) {
  if (layer == 1) return batch_mesh(batch, -1000000.0f);
  engine::Mesh mesh;
  mesh.positions = batch.positions;
  mesh.uv0 = batch.uvs;
  mesh.colors = batch.colours;
  return mesh;
}

// The ground carries its light in its vertex colours, so its materials are unlit: the world's
// ambient light is off and nothing else lights the map.
engine::StandardMaterial tile_material_textured(const std::optional<assets::LoadedTexture>& texture) {
  engine::StandardMaterial m;
  if (texture) m.base_color_texture = texture->image;
  m.alpha_mode = engine::AlphaMode::Add;
  m.unlit = true;
  return m;
}

engine::StandardMaterial tile_material_plain() {
  engine::StandardMaterial m;
  m.alpha_mode = engine::AlphaMode::Multiply;
  m.unlit = true;
  return m;
}

engine::StandardMaterial layer_material(const std::optional<assets::LoadedTexture>& texture, std::uint8_t layer,
                                        bool water) {
  engine::StandardMaterial m;
  if (texture) m.base_color_texture = texture->image;
  m.unlit = true;
  m.alpha_mode = layer == 0 ? engine::AlphaMode::Opaque : water ? engine::AlphaMode::Add : engine::AlphaMode::Blend;
  return m;
}

// With an existing pass the mesh asset is overwritten behind the same handle and maker is not
// called, so the material of the first build stays. Without one, mesh, material and entity are
// created, and the caller has to keep the returned PassEntity for the next rebuild.
PassEntity build_batch_mesh(engine::Commands& cmd, assets::AssetContext& ctx, const TileBatch& batch,
                            const std::optional<PassEntity>& existing, glm::vec3 origin,
                            const std::function<engine::StandardMaterial()>& maker, engine::Entity root) {
  engine::Mesh mesh = pass_batch_mesh(batch);
  if (existing) {
    // The pass keeps its mesh for as long as the map stands; one that is gone is a broken world.
    engine::Mesh* m = ctx.meshes.get_mut(existing->mesh);
    if (m == nullptr) std::abort();
    *m = std::move(mesh);
    // The batch's positions are relative to the origin, so the transform has to change together
    // with the mesh; either one alone would shift the pass over the ground.
    cmd.entity(existing->entity).insert(engine::Transform::from_translation(origin));
    return *existing;
  }
  MeshHandle handle = ctx.meshes.add(std::move(mesh));
  MaterialHandle material = ctx.materials.add(maker());
  const engine::Entity e = cmd.spawn(engine::Mesh3d{handle}, engine::MeshMaterial3d<engine::StandardMaterial>{material},
                                     engine::Transform::from_translation(origin), engine::NoFrustumCulling{},
                                     engine::ChildOf{root}, MapPart{}, LitPass{})
                               .id();
  return PassEntity{e, handle};
}

// Both water resources are inserted even when the map's grass value is 0 and no ground is built;
// they are then empty.
void build_terrain_batches(engine::Commands& cmd, assets::AssetContext& ctx, const orv::terrain::Terrain& terrain,
                           const MapRecord& record, engine::Entity root) {
  SlidingTileMaterials sliding;
  Caustics caustics;
  if (record.grass != 0) {
    const bool water_flag = record.map == 7;
    // The folder-number folder stands in for tiles a map's own data folder lacks (maps 82, 83).
    const TileTextures textures =
        map_tile_textures(ctx, record, paths::data_dir() / world_folder_name(record.folder));
    const LayerBatches batches = collect_terrain_batches(terrain, textures, water_flag);
    for (const auto& [key, batch] : batches) {
      const auto [texture, layer] = key;
      const bool water = water_case(texture, layer, water_flag);
      engine::Mesh mesh = layer_batch_mesh(batch, layer);
      // Taken from the mesh, not the batch, and before the mesh is moved away: an upper-layer mesh
      // has three extra vertices, and the ripple needs one entry for each vertex.
      const std::vector<glm::vec2> uvs = mesh.uv0;
      const std::vector<glm::vec3> positions = mesh.positions;
      MeshHandle mesh_handle = ctx.meshes.add(std::move(mesh));
      // The unchecked index holds because push_tile_quad_by_layer makes a batch only for a texture
      // that is in range and loaded.
      MaterialHandle material = ctx.materials.add(layer_material(textures[texture], layer, water));
      auto spawn_ground = [&](const MaterialHandle& m) {
        return cmd.spawn(engine::Mesh3d{mesh_handle}, engine::MeshMaterial3d<engine::StandardMaterial>{m},
                         engine::Transform{}, Ground{}, engine::ChildOf{root}, MapPart{})
            .id();
      };
      const engine::Entity ground = spawn_ground(material);
      if (texture != kWaterTile) continue;
      if (water) {
        // Map 7's upper water: a twin overlay whose material the caustics animate.
        const engine::StandardMaterial* base = ctx.materials.get(material);
        if (base == nullptr) continue;
        // The twin shares the mesh but needs a material of its own, so that the two overlays can
        // show different frames.
        MaterialHandle twin = ctx.materials.add(*base);
        spawn_ground(twin);
        ORV_LOG(info, "orv_client::world",
                "world: caustics crossfade on a twin overlay (enhanced; vanilla steps 25 frames a second)");
        caustics.base = material;
        caustics.twin = twin;
        caustics.frames = caustic_frames(ctx);
        continue;
      }
      // Reached by the water tile in either layer, except for the upper water handled above.
      sliding.materials.push_back(material);
      Ripple ripple;
      ripple.base_uvs = uvs;
      ripple.phases.reserve(positions.size());
      // The phase is the vertex's tile column: x = 1200 gives 12. Neighbouring tiles share it
      // along their common edge.
      for (const glm::vec3& p : positions) ripple.phases.push_back(p.x / 100.0f);
      ORV_LOG(info, "orv_client::world", "world: water ripples over {} vertices", positions.size());
      cmd.entity(ground).insert(std::move(ripple));
    }
  }
  cmd.insert_resource(std::move(sliding));
  cmd.insert_resource(std::move(caustics));
}

}  // namespace orv::world
