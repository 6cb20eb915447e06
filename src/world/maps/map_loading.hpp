#pragma once
// The steps of loading a map's terrain that need no engine: the light maps, the shading with the
// process-wide terrain normals, the server's walk map and the raised tiles. The map switch runs
// them, sets the background colour and hands the terrain to the world builder.
#include "engine/core/color.hpp"
#include "orv/images/oz_texture.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/maps/map_records.hpp"
#include "world/world_state.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orv::world {

using LightGrid = std::vector<glm::vec3>;

// "World{N}" under the game-data folder, N from data_folder_number.
std::filesystem::path map_folder(const MapRecord& record);

// The window's clear colour for the map: its fog-colour bytes as an sRGB colour.
engine::Color map_clear_colour(const MapRecord& record);

// A light grid from a decoded light image of exactly 65,536 pixels, laid out as the terrain
// reader lays out "TerrainLight.OZJ" (so one file gives one grid whichever reader reads it);
// nothing for any other size.
std::optional<LightGrid> light_grid_from_image(const orv::oz::OzImage& image);

// "{stem}.OZJ" in the folder as a light grid; nothing when missing, unreadable or of another size.
std::optional<LightGrid> read_light_map(const std::filesystem::path& folder, std::string_view stem);

// Terrain normals summed per grid point over every map loaded in the run.
struct NormalsCache {
  std::vector<glm::vec3> normals;
};

// Grows the cache to 65,536 entries and adds the two unit normals of each grid point's cell
// (columns wrap, the last row adds nothing).
void add_height_normals(NormalsCache& cache, std::span<const float> heights);

// 0.5 nx - 0.5 ny + 0.5 nz + 0.5, clamped to 0..1.
float normal_light_factor(glm::vec3 n);

// Multiplies each light by its normal's factor; the number of points whose factor is below 0.8.
std::size_t shade_light_grid(std::span<glm::vec3> light, const NormalsCache& cache);

// The process's cache and its lock.
struct SharedNormals {
  std::mutex mutex;
  NormalsCache cache;
};
SharedNormals& shared_normals();

using HeightSource = std::function<std::optional<std::vector<float>>()>;

// Under the cache's lock: seeds an empty cache from `seed` (when it gives heights), adds the
// map's heights, shades the light grid and logs the count below 0.8; returns that count.
std::size_t shade_with_normals(SharedNormals& shared, std::span<const float> heights, std::span<glm::vec3> light,
                               const HeightSource& seed);
// The same with the process's cache, seeded from "World74".
std::size_t shade_with_normals(std::span<const float> heights, std::span<glm::vec3> light);

// Tiles whose attribute byte has bit 0x40 get height 1200; the count raised.
std::size_t raise_marked_tiles(orv::terrain::Terrain& terrain);

// The server's walk map: the 65,536 bytes after the 3-byte head, when the file holds more than
// 65,538 bytes.
std::optional<std::vector<std::uint8_t>> walk_map_grid(std::span<const std::uint8_t> file);
// The folder of the server's walk maps: "maps" in the install folder when there is one, else in
// the per-user folder. Never created here.
std::filesystem::path maps_dir();
// Replaces the terrain's attribute grid with the walk map at the path when it holds a full grid.
bool load_walk_map_override(orv::terrain::Terrain& terrain, const std::filesystem::path& path);

struct MapTerrainLoad {
  std::optional<orv::terrain::Terrain> terrain;  // nothing: no terrain files in the folder
  std::filesystem::path folder;
};

// Reads the map's terrain and prepares it for the builder, logging each step: the server's walk
// map, the alternative light map for a stem other than "TerrainLight", the normals shading and
// the raised tiles.
MapTerrainLoad load_map_terrain(const MapRecord& record, std::string_view stem);

// The light grid of a rebuild in place: "{stem}" of the map's folder, else its "TerrainLight",
// else white; shaded with the process's normals as they stand (nothing is added to them).
LightGrid relight_grid(const MapRecord& record, std::string_view stem);

}  // namespace orv::world
