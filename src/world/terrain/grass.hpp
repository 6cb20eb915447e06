#pragma once
// Grass: a row of blades on the far edge of every grassy tile, one mesh per 16 x 16-tile block and
// grass layer, built from the terrain's heights, tile layers and baked light. The blades' tops
// sway each frame near the hero (sway_grass).
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/maps/map_records.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace orv::world {

// A grass block as built: its rest vertices, per vertex whether it is a blade top and the tile
// column it sways with, the light-grid index it takes its colour from, and the block's centre.
struct Sway {
  std::vector<glm::vec3> rest;
  std::vector<std::uint32_t> top;
  std::vector<float> column;
  std::vector<std::uint32_t> grid;
  glm::vec2 centre{0.0f};
};

// Whether the map grows grass at all: never on maps 7, 11 to 23 and 30, nor when its grass flag
// is 0.
bool map_grows_grass(const MapRecord& record);
// Whether grass layer k is built: layer 1 is left out in a folder named World38 (any case).
bool grass_layer_built(std::uint32_t layer, const std::filesystem::path& map_folder);

struct GrassBlock {
  Sway sway;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
};

// The blocks of one layer with blades (blade height in world units), block rows outer and block
// columns inner. A terrain whose grids are short gives none.
std::vector<GrassBlock> grass_blocks(const orv::terrain::Terrain& terrain, std::uint32_t layer, float blade_height);

// Spawns every layer's blocks under the root (MapPart); logs each layer's blade and block counts.
void build_grass(engine::Commands& cmd, assets::AssetContext& ctx, const orv::terrain::Terrain& terrain,
                 const MapRecord& record, const std::filesystem::path& map_folder, engine::Entity root);

// The sway of a top vertex: 10 x sin(5 x column + 2 t) along y.
inline constexpr float kGrassSwayReach = 3536.0f;

}  // namespace orv::world
