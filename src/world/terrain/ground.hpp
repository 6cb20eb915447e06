#pragma once
// The ground: tile quads collected into per-texture batches, the batch meshes and their
// materials, and the terrain batches the map is drawn with (one mesh per tile texture and layer),
// with the water's ripple data, the sliding water materials and map 7's caustics twin.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "engine/core/commands.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/components.hpp"
#include "world/maps/map_records.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace orv::world {

inline constexpr std::uint8_t kWaterTile = 5;

// The map's tile texture slots 0..13 (missing entries stay empty), with their width in pixels.
using TileTextures = std::vector<std::optional<assets::LoadedTexture>>;

// The tile stems of the record as terrain_tile_textures takes them: from the map's data folder
// ("World{N}", N from data_folder_number), a tile missing there from `fallback`.
TileTextures map_tile_textures(assets::AssetContext& ctx, const MapRecord& record,
                               const std::filesystem::path& fallback);

struct TileBatch {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
};

// One corner of a tile quad handed to the light-pass batches.
struct QuadCorner {
  glm::vec3 position{0.0f};
  glm::ivec2 grid{0};
  glm::vec3 colour{0.0f};
  std::uint8_t alpha = 0;
};

// Light-pass batches by tile texture index.
using PassBatches = std::map<std::uint8_t, TileBatch>;

// Appends one quad (corners 0, 1, 2, 0, 2, 3) weighted by its layer's share of the corner alpha.
// Nothing for a missing texture, or for layer-1 water when the water is drawn apart (map 7).
void push_tile_quad(PassBatches& batches, const TileTextures& textures, bool water_apart, std::uint8_t texture,
                    std::uint8_t layer, const std::array<QuadCorner, 4>& corners);

// Terrain batches by (texture, layer).
using LayerBatches = std::map<std::pair<std::uint8_t, std::uint8_t>, TileBatch>;

// Appends the quad of grid cell (x, y) straight from the terrain's grids.
void push_tile_quad_by_layer(LayerBatches& batches, const TileTextures& textures, bool water_flag,
                             std::uint8_t texture, std::uint8_t layer, const orv::terrain::Terrain& terrain,
                             std::int32_t x, std::int32_t y);

// Collects the visible cells 0..251 of the terrain into (texture, layer) batches.
LayerBatches collect_terrain_batches(const orv::terrain::Terrain& terrain, const TileTextures& textures,
                                     bool water_flag);

// The mesh of a light-pass batch: with one far-below triangle that keeps its bounds over the map
// (z -500,000); an empty batch is three vertices at the origin.
engine::Mesh pass_batch_mesh(const TileBatch& batch);
// The mesh of a terrain batch (layer 1 gets a triangle at z -1,000,000).
engine::Mesh layer_batch_mesh(const TileBatch& batch, std::uint8_t layer);

// The additive material of a brightening pass (the tile texture) and the multiplying material
// of the darkening pass (plain white).
engine::StandardMaterial tile_material_textured(const std::optional<assets::LoadedTexture>& texture);
engine::StandardMaterial tile_material_plain();
// The material of a terrain batch: layer 0 opaque, layer 1 blended by its vertex alpha, map 7's
// upper water added.
engine::StandardMaterial layer_material(const std::optional<assets::LoadedTexture>& texture, std::uint8_t layer,
                                        bool water_case);

// Builds or rewrites one light pass under the map root.
PassEntity build_batch_mesh(engine::Commands& cmd, assets::AssetContext& ctx, const TileBatch& batch,
                            const std::optional<PassEntity>& existing, glm::vec3 origin,
                            const std::function<engine::StandardMaterial()>& maker, engine::Entity root);

// Builds the ground under the map root and inserts SlidingTileMaterials and Caustics.
void build_terrain_batches(engine::Commands& cmd, assets::AssetContext& ctx, const orv::terrain::Terrain& terrain,
                           const MapRecord& record, engine::Entity root);

}  // namespace orv::world
