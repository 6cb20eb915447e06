// Frame lights: the flickering object lights pushed each frame, and the ground light passes that
// turn the frame's light list into the dynamic light table and the overlay meshes over the ground.
#include "assets/asset_context.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "world/components.hpp"
#include "world/maps/map_loading.hpp"
#include "world/options.hpp"
#include "world/systems.hpp"
#include "world/terrain/ground.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>

namespace orv::world {

// Appends to the shared TerrainLights list and leaves what other producers put there. light_ground
// takes the whole list, so lights pushed after it has run wait for its next run. Without a map or
// a hero nothing is added.
void push_flicker_lights(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  const auto hero = hero_translation(world);
  if (map == nullptr || !hero) return;
  const float elapsed = world.resource<engine::Time>().elapsed_secs;
  TerrainLights& lights = world.init_resource<TerrainLights>();
  const std::size_t enhanced =
      push_flicker_lights(map->flickers, elapsed, glm::vec2(*hero), enhanced_effects(world), lights.lights);
  // The flag outlives the call and is set only once an animated-only light was appended, so the
  // message appears at most once, however late the first such light comes.
  bool& logged = world.local<bool>();
  if (enhanced > 0 && !logged) {
    logged = true;
    ORV_LOG(info, "orv_client::world", "world: {}; enhanced object lights on the ground (the aurora's violet)",
            enhanced);
  }
}

namespace {

// The brightening quads and darkening triangles of the lit tiles.
struct PassGeometry {
  // Split by texture because brightening draws the tile's own texture again, additively.
  PassBatches brightening;
  // One batch serves all tiles, since darkening multiplies what is already drawn and needs no
  // texture.
  TileBatch darkening;
};

PassGeometry pass_geometry(const TerrainMap& map, const TileTextures& textures, glm::vec3 hero) {
  PassGeometry out;
  if (map.record.grass != 1) return out;
  const orv::terrain::Terrain& t = map.terrain;
  const bool raw = orv_raw_light();
  const PassLift& lift = orv_pass_lift();
  const bool water_apart = map.record.map == 7;
  for (const glm::ivec2 tile : lit_tiles(map.dynamic)) {
    // Tiles run from 0 to 251, so the corners at + 1 stay inside the 256-wide grid. The light,
    // height and layer grids are read without a size check.
    const std::size_t ai = static_cast<std::size_t>(tile.x) + 256 * static_cast<std::size_t>(tile.y);
    if (ai < t.attributes.size() && (t.attributes[ai] & 0x08)) continue;
    const std::array<glm::ivec2, 4> grid{tile, tile + glm::ivec2(1, 0), tile + glm::ivec2(1, 1),
                                         tile + glm::ivec2(0, 1)};
    const std::uint32_t packed = packed_tile_alpha(t.alpha, tile.x, tile.y);
    std::array<QuadCorner, 4> corners;
    std::array<PassCornerLight, 4> light;
    bool brighten = false, darken = false;
    for (std::size_t k = 0; k < 4; ++k) {
      const glm::ivec2 g = grid[k];
      const std::size_t vi = static_cast<std::size_t>(g.x) + 256 * static_cast<std::size_t>(g.y);
      // A tile is listed as soon as one of its corners is lit, so the others may have no entry;
      // they count as zero extra light.
      const glm::vec3* d = find_dynamic_light(map.dynamic, g.x, g.y);
      light[k] = pass_corner_light(t.light[vi], d ? *d : glm::vec3(0.0f), raw);
      // One corner over the threshold draws the whole tile, which lets the light fade out across
      // it.
      brighten = brighten || needs_brightening(light[k]);
      darken = darken || needs_darkening(light[k]);
      // Byte k of the packed alpha belongs to grid[k]. With 0x00FF0000 only corner 2, at (x + 1, y
      // + 1), has alpha 255.
      corners[k] = QuadCorner{pass_corner_position(g.x, g.y, t.heights, hero, lift), g, light[k].add,
                              static_cast<std::uint8_t>((packed >> (8 * k)) & 0xFF)};
    }
    if (brighten) {
      // The same choice of layers as in collect_terrain_batches, so light is added only to layers
      // the ground shows.
      if (packed != 0xFFFFFFFFu) push_tile_quad(out.brightening, textures, water_apart, t.layer1[ai], 0, corners);
      if (packed != 0 && t.layer2[ai] != 255) {
        push_tile_quad(out.brightening, textures, water_apart, t.layer2[ai], 1, corners);
      }
    }
    if (darken) {
      for (int k : {0, 1, 2, 0, 2, 3}) {
        out.darkening.positions.push_back(corners[static_cast<std::size_t>(k)].position);
        out.darkening.uvs.emplace_back(0.0f);
        out.darkening.colours.emplace_back(light[static_cast<std::size_t>(k)].mul, 1.0f);
      }
    }
  }
  return out;
}

}  // namespace

void light_ground(engine::World& world) {
  TerrainLights* frame = world.get_resource_mut<TerrainLights>();
  std::vector<FrameLight> lights;
  // Taken before any early return, so the list is emptied even without a map or hero; otherwise
  // the producers' lights would pile up from frame to frame.
  if (frame != nullptr) lights.swap(frame->lights);
  LightPasses* passes = world.get_resource_mut<LightPasses>();
  const auto hero = hero_translation(world);
  if (passes == nullptr || !world.has_resource<TerrainMap>() || !hero) return;
  // With unchanged lights the passes stay as built, still placed at the hero's position of that
  // time. An empty list after a lit frame differs, so it goes on and blanks them.
  if (same_frame_lights(lights, passes->previous)) return;
  // The previous list is not yet replaced here, so after a failure the next run still compares
  // with the lights last drawn.
  auto ctx = assets::asset_context(world, "light_ground");
  if (!ctx) return;

  TerrainMap& map = world.resource_mut<TerrainMap>();
  // Has to come before pass_geometry, which reads its lit tiles and corner light from this table.
  fill_dynamic_light(map.dynamic, lights);
  if (!passes->logged_ease) {
    passes->logged_ease = true;
    ORV_LOG(info, "orv_client::world",
            "world: frame lights light models at their full sum, the ground eased past {} (ORV_RAW_LIGHT: both full)",
            kEaseKnee);
  }
  if (!passes->logged_lift) {
    passes->logged_lift = true;
    const PassLift& lift = orv_pass_lift();
    ORV_LOG(info, "orv_client::world",
            "world: light passes float {} over the ground (jitter {}, ORV_PASS_LIFT / ORV_PASS_JITTER)", lift.lift,
            lift.jitter);
  }
  passes->previous = std::move(lights);

  const TileTextures textures = map_tile_textures(*ctx, map.record, map_folder(map.record));
  PassGeometry geometry = pass_geometry(map, textures, *hero);
  auto cmd = world.commands();
  std::vector<std::uint8_t> keys;
  for (const auto& [k, _] : geometry.brightening) keys.push_back(k);
  // Textures with an older pass are included so that stale quads are cleared. New {1, 4} and old
  // {4, 6} give {1, 4, 6}: 1 is spawned, 4 rewritten and 6 blanked.
  for (const auto& [k, _] : passes->brightening) keys.push_back(k);
  // unique drops only neighbouring duplicates, so the keys have to be sorted first.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  static const TileBatch kEmpty;
  for (const std::uint8_t k : keys) {
    const auto batch = geometry.brightening.find(k);
    const auto old = passes->brightening.find(k);
    std::optional<PassEntity> existing;
    if (old != passes->brightening.end()) existing = old->second;
    const std::optional<assets::LoadedTexture> texture = k < textures.size() ? textures[k] : std::nullopt;
    passes->brightening[k] = build_batch_mesh(
        cmd, *ctx, batch == geometry.brightening.end() ? kEmpty : batch->second, existing, *hero,
        [&] { return tile_material_textured(texture); }, map.root);
  }
  // Built even when nothing is darkened, so after the first full run this pass exists and is only
  // rewritten.
  passes->darkening =
      build_batch_mesh(cmd, *ctx, geometry.darkening, passes->darkening, *hero, tile_material_plain, map.root);
}

}  // namespace orv::world
