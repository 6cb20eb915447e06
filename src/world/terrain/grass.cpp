/*
 * Turns the terrain grids into grass quads and spawns one entity per 16 x 16-tile block and grass
 * layer. build_grass asks map_grows_grass once, then for each layer asks grass_layer_built and
 * loads the texture, and only then lets grass_blocks walk the cells. The texture comes first
 * because its height in pixels, doubled, is the blade height. A block's data are parallel arrays,
 * so one index names the same vertex in the sway data and in the mesh buffers.
 */
#include "world/terrain/grass.hpp"

#include "assets/shading/textures.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "shell/text.hpp"
#include "world/components.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace orv::world {

bool map_grows_grass(const MapRecord& record) {
  const std::uint16_t m = record.map;
  if (m == 7 || m == 30 || (m >= 11 && m <= 23)) return false;
  return record.grass != 0;
}

bool grass_layer_built(std::uint32_t layer, const std::filesystem::path& map_folder) {
  if (layer != 1) return true;
  std::string last = map_folder.filename().string();
  // A path that ends in a separator has an empty filename, so the name is taken from the parent
  // path; both "World38" and "World38/" are recognised.
  if (last.empty()) last = map_folder.parent_path().filename().string();
  return !shell::equals_ascii_ignoring_case(last, "world38");
}

std::vector<GrassBlock> grass_blocks(const orv::terrain::Terrain& t, std::uint32_t layer, float blade_height) {
  std::vector<GrassBlock> out;
  constexpr std::size_t n = orv::terrain::kCells;
  // The loop reads one row and one column past its tile without further checks. The largest index
  // is 251 x 256 + 251 + 257 = 64764. The attribute grid is not tested here but per tile.
  if (t.heights.size() < n || t.light.size() < n || t.layer1.size() < n || t.alpha.size() < n) return out;
  static constexpr float kShift[4] = {0.0f, 0.25f, 0.5f, 0.75f};
  for (std::int32_t by = 0; by < 16; ++by) {
    for (std::int32_t bx = 0; bx < 16; ++bx) {
      GrassBlock block;
      // Tiles end at 251, so the last block row and column hold 12 tiles (240 to 251) instead of
      // 16.
      for (std::int32_t y = 16 * by; y < std::min(16 * by + 16, 252); ++y) {
        for (std::int32_t x = 16 * bx; x < std::min(16 * bx + 16, 252); ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x);
          if (t.layer1[i] != layer) continue;
          // One corner with any upper-layer alpha is enough to leave the tile bare; blades stand
          // only where the base layer shows alone.
          if (t.alpha[i] != 0 || t.alpha[i + 1] != 0 || t.alpha[i + 256] != 0 || t.alpha[i + 257] != 0) continue;
          if (i < t.attributes.size() && (t.attributes[i] & 0x08)) continue;
          const float x0 = 100.0f * static_cast<float>(x), x1 = x0 + 100.0f;
          const float yy = 100.0f * static_cast<float>(y + 1);
          // Corners 0 and 1 are the foot on the tile's far edge; 2 and 3 are the top, raised by
          // the blade height and moved 50 units towards -x so the blade leans. The top flag set
          // below (k >= 2) relies on this order.
          const glm::vec3 c[4] = {{x0, yy, t.heights[i + 256]},
                                  {x1, yy, t.heights[i + 257]},
                                  {x1 - 50.0f, yy, t.heights[i + 257] + blade_height},
                                  {x0 - 50.0f, yy, t.heights[i + 256] + blade_height}};
          // Each row starts at another quarter of the texture. The + 4 is needed because % keeps
          // the sign: y = 1 gives -1, then 3, a shift of 0.75.
          const float s = kShift[((-y) % 4 + 4) % 4];
          float u0 = s + 0.25f * static_cast<float>(x);
          // Wrapped by hand because the sampler clamps to the edge. For x = 2, y = 1: 0.75 + 0.5 =
          // 1.25 becomes 0.25, so the tile shows 0.25 to 0.5.
          u0 -= std::floor(u0);
          const float u1 = u0 + 0.25f;
          const glm::vec2 uv[4] = {{u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}, {u0, 0.0f}};
          // The foot takes the light of the two far grid points, the top that of the two near
          // ones.
          const std::uint32_t grid[4] = {static_cast<std::uint32_t>(i + 256), static_cast<std::uint32_t>(i + 257),
                                         static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i)};
          for (int k : {0, 1, 2, 0, 2, 3}) {
            block.sway.rest.push_back(c[k]);
            block.sway.top.push_back(k >= 2 ? 1u : 0u);
            block.sway.column.push_back(static_cast<float>(x));
            block.sway.grid.push_back(grid[k]);
            block.uvs.push_back(uv[k]);
            block.colours.emplace_back(glm::min(t.light[grid[k]], glm::vec3(1.0f)), 1.0f);
          }
        }
      }
      if (block.sway.rest.empty()) continue;
      block.sway.centre = {(static_cast<float>(bx) + 0.5f) * 1600.0f, (static_cast<float>(by) + 0.5f) * 1600.0f};
      out.push_back(std::move(block));
    }
  }
  return out;
}

namespace {

// The grass texture, read once per run and remembered (a file that does not read too) under its
// path with the extension "cut".
std::optional<assets::LoadedTexture> grass_texture(assets::AssetContext& ctx, const std::filesystem::path& path) {
  std::filesystem::path key_path = path;
  key_path.replace_extension("cut");
  const assets::TextureKey key{key_path.string(), false};
  if (auto it = ctx.cache.textures.find(key); it != ctx.cache.textures.end()) return it->second;
  assets::TextureEntry entry;
  if (auto pixels = assets::texture_pixels(path, true, false)) {
    engine::ImageSampler sampler;  // linear, clamped to the edge, lod 0..32
    const auto image = ctx.images.add(assets::texture_image(std::move(pixels->image), sampler));
    entry = assets::LoadedTexture{image, pixels->width, pixels->height, pixels->alpha};
  }
  ctx.cache.textures.emplace(key, entry);
  return entry;
}

}  // namespace

void build_grass(engine::Commands& cmd, assets::AssetContext& ctx, const orv::terrain::Terrain& terrain,
                 const MapRecord& record, const std::filesystem::path& map_folder, engine::Entity root) {
  if (!map_grows_grass(record)) return;
  for (std::uint32_t layer = 0; layer < 3; ++layer) {
    if (!grass_layer_built(layer, map_folder)) continue;
    const auto texture = grass_texture(ctx, map_folder / fmt::format("TileGrass{:02}.OZT", layer + 1));
    if (!texture) continue;
    engine::StandardMaterial m;
    m.base_color_texture = texture->image;
    m.alpha_mode = engine::AlphaMode::Blend;
    m.cull_mode = std::nullopt;
    m.double_sided = true;
    m.unlit = true;
    const MaterialHandle material = ctx.materials.add(std::move(m));
    std::size_t blades = 0, blocks = 0;
    for (GrassBlock& block : grass_blocks(terrain, layer, 2.0f * static_cast<float>(texture->height))) {
      engine::Mesh mesh;
      // Copied, not moved: the Sway component spawned with the mesh keeps the rest positions as
      // well.
      mesh.positions = block.sway.rest;
      mesh.uv0 = std::move(block.uvs);
      mesh.colors = std::move(block.colours);
      blades += mesh.positions.size() / 6;
      blocks += 1;
      cmd.spawn(engine::Mesh3d{ctx.meshes.add(std::move(mesh))},
                engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::Transform{},
                std::move(block.sway), engine::ChildOf{root}, MapPart{});
    }
    ORV_LOG(info, "orv_client::world", "{} grass blades in {} blocks", blades, blocks);
  }
}

}  // namespace orv::world
