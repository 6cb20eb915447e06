/*
 * Turns a map's files into a terrain ready to draw, with the walk map's attributes, a shaded light
 * grid and raised tiles. load_map_terrain runs the full chain for a fresh load, while relight_grid
 * makes a new light grid alone for a terrain that is already loaded. Both shade with one
 * process-wide sum of terrain normals behind a mutex, which a full load adds to and relighting
 * just reads. A map's brightness therefore depends on which maps were loaded before it.
 */
#include "world/maps/map_loading.hpp"

#include "engine/log/log.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "world/log_target.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::world {
namespace {
constexpr std::size_t kCells = orv::terrain::kCells;
constexpr std::size_t kSide = orv::terrain::kGridSize;
constexpr std::size_t kWalkHead = 3;

// Callers pass z = 10000, so 1.0e8 is its square and the length cannot fall below 10000. A NaN or
// infinite height makes the length non-finite and the normal is dropped; once in the process-wide
// sum it would spoil that grid point for later maps too.
void add_unit(glm::vec3& sum, glm::vec3 n) {
  const float len = std::sqrt(n.x * n.x + n.y * n.y + 1.0e8f);
  if (!(std::isfinite(len) && len > 0.0f)) return;
  const glm::vec3 unit = n / len;
  if (!std::isfinite(unit.x + unit.y + unit.z)) return;
  sum += unit;
}

std::optional<std::vector<float>> world74_heights() {
  auto terrain = orv::terrain::load_terrain(paths::data_dir() / "World74", 74);
  if (!terrain) return std::nullopt;
  return std::move(terrain->heights);
}

}  // namespace

std::filesystem::path map_folder(const MapRecord& record) {
  return paths::data_dir() / world_folder_name(data_folder_number(record));
}

engine::Color map_clear_colour(const MapRecord& record) {
  return engine::Color::srgb(record.fog_colour[0] / 255.0f, record.fog_colour[1] / 255.0f,
                             record.fog_colour[2] / 255.0f);
}

// The product is taken in 64 bits because 65536 x 65537 would wrap to 65536 in 32 bits and pass
// the test. The shape is free as long as the product fits: 512 x 128 is accepted.
std::optional<LightGrid> light_grid_from_image(const orv::oz::OzImage& image) {
  if (std::uint64_t{image.width} * image.height != kCells || image.pixels.size() < kCells * 4) return std::nullopt;
  return orv::terrain::light_grid(orv::terrain::RgbaView{image.pixels, image.width, image.height});
}

std::optional<LightGrid> read_light_map(const std::filesystem::path& folder, std::string_view stem) {
  const auto image = orv::oz::read_oz_texture(folder / fmt::format("{}.OZJ", stem));
  if (!image) return std::nullopt;
  return light_grid_from_image(*image);
}

// Both normals of a cell, one per triangle, go to its corner (x, y). On an empty cache, flat
// ground gives (0, 0, 2). Ground rising by 100 per column gives (-0.707, 0, 0.707) twice, which
// normal_light_factor turns into 0.5, so the light there is halved.
void add_height_normals(NormalsCache& cache, std::span<const float> heights) {
  // Growing keeps the sums of earlier maps and starts new entries at zero. The last row stays at
  // zero, which gives it the factor 0.5.
  if (cache.normals.size() < kCells) cache.normals.resize(kCells, glm::vec3(0.0f));
  for (std::size_t y = 0; y + 1 < kSide; ++y) {
    const std::size_t y1 = y + 1;
    for (std::size_t x = 0; x < kSide; ++x) {
      const std::size_t x1 = (x + 1) % kSide;
      const std::size_t i00 = y * kSide + x, i01 = y * kSide + x1, i10 = y1 * kSide + x, i11 = y1 * kSide + x1;
      // A height list shorter than the grid is accepted; cells that would read past its end add
      // nothing.
      if (std::max({i00, i01, i10, i11}) >= heights.size()) continue;
      const float h00 = heights[i00], h01 = heights[i01], h10 = heights[i10], h11 = heights[i11];
      glm::vec3& sum = cache.normals[i00];
      add_unit(sum, {100.0f * (h10 - h11), -100.0f * (h11 - h01), 10000.0f});
      add_unit(sum, {100.0f * (h00 - h01), 100.0f * (h00 - h10), 10000.0f});
    }
  }
}

float normal_light_factor(glm::vec3 n) {
  return std::clamp(0.5f * n.x - 0.5f * n.y + 0.5f * n.z + 0.5f, 0.0f, 1.0f);
}

// Works in place, so a grid should pass through once: a second pass would multiply the factors in
// again. Points past the shorter of the two lists keep their light.
std::size_t shade_light_grid(std::span<glm::vec3> light, const NormalsCache& cache) {
  const std::size_t n = std::min(light.size(), cache.normals.size());
  std::size_t dim = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float f = normal_light_factor(cache.normals[i]);
    light[i] *= f;
    if (f < 0.8f) ++dim;
  }
  return dim;
}

SharedNormals& shared_normals() {
  static SharedNormals shared;
  return shared;
}

std::size_t shade_with_normals(SharedNormals& shared, std::span<const float> heights, std::span<glm::vec3> light,
                               const HeightSource& seed) {
  std::lock_guard lock(shared.mutex);
  // A seed that gives nothing is not asked again, because the call below fills the cache with
  // entries either way. The seed runs with the lock held, so it must not lock the same
  // SharedNormals.
  if (shared.cache.normals.empty() && seed) {
    if (auto first = seed()) add_height_normals(shared.cache, *first);
  }
  add_height_normals(shared.cache, heights);
  const std::size_t dim = shade_light_grid(light, shared.cache);
  ORV_LOG(info, kLog, "world: terrain normals summed over the maps loaded, {} vertices below 0.8 light", dim);
  return dim;
}

std::size_t shade_with_normals(std::span<const float> heights, std::span<glm::vec3> light) {
  return shade_with_normals(shared_normals(), heights, light, world74_heights);
}

std::size_t raise_marked_tiles(orv::terrain::Terrain& terrain) {
  const std::size_t n = std::min(terrain.attributes.size(), terrain.heights.size());
  std::size_t raised = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (terrain.attributes[i] & 0x40) {
      terrain.heights[i] = 1200.0f;
      ++raised;
    }
  }
  return raised;
}

std::optional<std::vector<std::uint8_t>> walk_map_grid(std::span<const std::uint8_t> file) {
  // The smallest file accepted has 65,539 bytes, 3 of head and 65,536 of grid; bytes after the
  // grid are ignored.
  if (file.size() <= kCells + 2) return std::nullopt;
  return std::vector<std::uint8_t>(file.begin() + kWalkHead, file.begin() + kWalkHead + kCells);
}

std::filesystem::path maps_dir() {
  if (const std::optional<std::filesystem::path> bundle = paths::bundle_dir()) return *bundle / "maps";
  return paths::user_dir() / "maps";
}

// The terrain is changed after the file has been read and its size accepted, so a false result
// leaves the old attributes in place.
bool load_walk_map_override(orv::terrain::Terrain& terrain, const std::filesystem::path& path) {
  const auto file = paths::resolve_data_file(path);
  if (!file.ok()) return false;
  auto grid = walk_map_grid(file.bytes);
  if (!grid) return false;
  terrain.attributes = std::move(*grid);
  return true;
}

// The order matters. The walk map goes in first because raise_marked_tiles reads its 0x40 bits,
// and the light map is swapped before shading because shading changes the grid in place. Raising
// comes last, so the jump to 1200 stays out of the shared normals.
MapTerrainLoad load_map_terrain(const MapRecord& record, std::string_view stem) {
  const std::uint32_t n = data_folder_number(record);
  MapTerrainLoad out{std::nullopt, map_folder(record)};
  out.terrain = orv::terrain::load_terrain(out.folder, static_cast<int>(n));
  // Leaves before the shared normals are touched; the folder is already set, so it can still be
  // named in an error message.
  if (!out.terrain) return out;
  orv::terrain::Terrain& terrain = *out.terrain;

  const auto walls = maps_dir() / fmt::format("Terrain{}.att", n);
  if (!load_walk_map_override(terrain, walls))
    ORV_LOG(warn, kLog, "{} missing (run server/fetch-maps.sh); walls may not match the server", walls.string());

  if (stem != kLightStem) {
    if (auto light = read_light_map(out.folder, stem)) {
      terrain.light = std::move(*light);
      ORV_LOG(info, kLog, "world: {} light map {}", record.display_name, stem);
    } else {
      ORV_LOG(warn, kLog, "world: no {} in {}; TerrainLight stays", stem, out.folder.string());
    }
  }

  shade_with_normals(terrain.heights, terrain.light);

  if (const std::size_t raised = raise_marked_tiles(terrain); raised != 0)
    ORV_LOG(info, kLog, "world: {} raised-height vertices raised to 1200 in {}", raised, record.display_name);
  return out;
}

LightGrid relight_grid(const MapRecord& record, std::string_view stem) {
  const auto folder = map_folder(record);
  auto light = read_light_map(folder, stem);
  if (!light) light = read_light_map(folder, kLightStem);
  LightGrid grid = light ? std::move(*light) : LightGrid(kCells, glm::vec3(1.0f));
  // Locks here and calls shade_light_grid directly, since shade_with_normals would add a map's
  // heights to the sum again. With an empty cache the grid comes back unshaded.
  SharedNormals& shared = shared_normals();
  std::lock_guard lock(shared.mutex);
  shade_light_grid(grid, shared.cache);
  return grid;
}

}  // namespace orv::world
