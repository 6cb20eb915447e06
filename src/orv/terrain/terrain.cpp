/*
 * Decodes a terrain's height, attribute, map and light sources into grids of kCells entries stored
 * row by row, then answers point queries on them. Loading refuses the whole terrain when a
 * required source is too short, while an unusable light image only gives white. The samplers share
 * one clamped cell lookup, so a point outside the map reads the edge.
 */
#include "orv/terrain/terrain.hpp"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::terrain {
namespace {

constexpr std::size_t k24BitFileSize = 196666;
// 58 + 3 * 65,536 = 196,666, so the three-byte heights end exactly at the file's last byte.
constexpr std::size_t k24BitHeader = 58;
constexpr std::size_t kMapNeeded = 2 + 3 * kCells;  // 196,610
constexpr std::size_t kWordAttributeSize = 4 + 2 * kCells;

// Grid coordinate of a world coordinate: clamped to 0..254 so the cell and its +1 neighbours
// always lie inside the grid; NaN counts as 0.
inline float grid_coord(float world) {
  float f = world / kCellUnits;
  // Comparing with NaN is false, which selects 0 here. Written as f < 0 ? 0 : f, NaN would pass
  // and the next line would turn it into 254.
  f = f > 0.0f ? f : 0.0f;
  // At 254 the fraction is 0, so row or column 255 is read as a neighbour but carries no weight.
  return f < 254.0f ? f : 254.0f;
}

// Cell column and row, plus the position inside the cell as fractions from 0 up to but not
// including 1: grid coordinate 3.25 gives 3 and 0.25.
struct CellAt {
  std::size_t c, r;
  float tx, ty;
};

inline CellAt cell_at(float x, float y) {
  const float fx = grid_coord(x), fy = grid_coord(y);
  const auto c = static_cast<std::size_t>(fx), r = static_cast<std::size_t>(fy);
  return {c, r, fx - static_cast<float>(c), fy - static_cast<float>(r)};
}

}  // namespace

bool is_24bit_height_file(std::span<const std::uint8_t> file) { return file.size() == k24BitFileSize; }

std::optional<std::vector<float>> decode_heights(std::span<const std::uint8_t> file) {
  if (file.size() == k24BitFileSize) {
    std::vector<float> heights(kCells);
    const std::uint8_t* p = file.data() + k24BitHeader;
    for (std::size_t i = 0; i < kCells; ++i, p += 3) {
      // Most significant byte first, less 500: bytes 0, 2, 8 give 512 + 8 - 500 = 20.
      const std::int32_t h = (std::int32_t{p[0]} << 16) + (std::int32_t{p[1]} << 8) + p[2] - 500;
      heights[i] = static_cast<float>(h);
    }
    return heights;
  }
  if (file.size() < kCells) return std::nullopt;
  std::vector<float> heights(kCells);
  // Counting back from the end skips a header of whatever length precedes the one-byte heights; a
  // byte of 100 becomes 150.
  const std::uint8_t* p = file.data() + (file.size() - kCells);
  for (std::size_t i = 0; i < kCells; ++i) heights[i] = static_cast<float>(p[i]) * 1.5f;
  return heights;
}

std::vector<glm::vec3> light_grid(const std::optional<RgbaView>& image) {
  // The product is taken in 64 bits because 65,537 * 65,536 would wrap to 65,536 in 32 bits and
  // pass for a full grid.
  const bool usable = image && std::uint64_t{image->width} * image->height == kCells &&
                      image->pixels.size() >= kCells * 4;
  if (!usable) return std::vector<glm::vec3>(kCells, glm::vec3(1.0f));
  std::vector<glm::vec3> light(kCells);
  for (std::size_t run = 0; run < 256; ++run) {
    // Runs of 256 pixels are taken last first, so grid row 0 starts at byte 255 * 1024 = 261,120.
    const std::uint8_t* src = image->pixels.data() + (255 - run) * 1024;
    glm::vec3* dst = light.data() + run * 256;
    for (std::size_t k = 0; k < 256; ++k, src += 4)
      dst[k] = glm::vec3(src[0], src[1], src[2]) / 255.0f;
  }
  return light;
}

std::optional<std::vector<std::uint8_t>> read_terrain_attributes_bytes(std::span<const std::uint8_t> file,
                                                                        const TerrainKeys& keys) {
  if (file.empty() || file.size() < 4) return std::nullopt;
  std::vector<std::uint8_t> bytes(file.begin(), file.end());
  // Both steps cover the whole file, including the 4 bytes dropped later; cutting those first
  // would shift the phase of the 3-byte XOR key.
  orv::bmd::chain_decipher(bytes, keys.cipher);
  orv::bmd::xor3(bytes, keys.attribute_xor);
  if (bytes.size() == kWordAttributeSize) {
    std::vector<std::uint8_t> tiles(kCells);
    // This form has two bytes per cell and the first is kept: cell 1 comes from byte 6.
    for (std::size_t i = 0; i < kCells; ++i) tiles[i] = bytes[4 + 2 * i];
    return tiles;
  }
  bytes.erase(bytes.begin(), bytes.begin() + 4);
  return bytes;
}

Read<Terrain> load_terrain_bytes(const TerrainSources& sources, const TerrainKeys& keys) {
  auto heights = decode_heights(sources.height_file);
  if (!heights) return Read<Terrain>::refuse(fmt::format("height file of {} bytes is too short", sources.height_file.size()));
  if (sources.map_file.size() < kMapNeeded)
    return Read<Terrain>::refuse(fmt::format("map file of {} bytes is too short", sources.map_file.size()));
  auto attributes = read_terrain_attributes_bytes(sources.attribute_file, keys);
  if (!attributes) return Read<Terrain>::refuse("attribute file is unreadable");
  if (attributes->size() < kCells)
    return Read<Terrain>::refuse(fmt::format("attribute file holds {} tiles, not {}", attributes->size(), kCells));

  // Only the layers are needed, so only they are deciphered (the cipher runs front to back).
  std::vector<std::uint8_t> map(sources.map_file.begin(), sources.map_file.begin() + kMapNeeded);
  orv::bmd::chain_decipher(map, keys.cipher);

  Terrain t;
  t.heights = std::move(*heights);
  t.light = light_grid(sources.light);
  // Three planes follow two leading bytes, starting at 2, 65,538 and 131,074.
  t.layer1.assign(map.begin() + 2, map.begin() + 2 + kCells);
  t.layer2.assign(map.begin() + 2 + kCells, map.begin() + 2 + 2 * kCells);
  t.alpha.assign(map.begin() + 2 + 2 * kCells, map.begin() + 2 + 3 * kCells);
  t.attributes = std::move(*attributes);
  // Copied from the member, as the local was moved from on the line above.
  t.attributes_at_load = t.attributes;
  t.changed = false;
  return Read<Terrain>{std::move(t), {}};
}

float grid_height_bilinear(std::span<const float> h, float x, float y) {
  if (h.size() < kCells) return 0.0f;
  const CellAt p = cell_at(x, y);
  const std::size_t i = p.r * kGridSize + p.c;
  const float a = h[i] + (h[i + 1] - h[i]) * p.tx;
  const float b = h[i + kGridSize] + (h[i + kGridSize + 1] - h[i + kGridSize]) * p.tx;
  return a + (b - a) * p.ty;
}

// Floor sends a small negative position to tile -1, where a plain cast would give 0. NaN and
// values beyond 32 bits are caught first, since converting them is undefined.
std::int32_t tile_of(float units) {
  const float t = std::floor(units / kCellUnits);
  if (std::isnan(t)) return 0;
  if (t >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (t <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

float terrain_height_at(const Terrain& terrain, float x, float y) {
  return grid_height_bilinear(terrain.heights, x, y);
}

glm::vec3 terrain_light_at(const Terrain& terrain, float x, float y) {
  const auto& l = terrain.light;
  if (l.size() < kCells) return glm::vec3(1.0f);
  const CellAt p = cell_at(x, y);
  const std::size_t i = p.r * kGridSize + p.c;
  const glm::vec3 top = l[i] * (1.0f - p.tx) + l[i + 1] * p.tx;
  const glm::vec3 bottom = l[i + kGridSize] * (1.0f - p.tx) + l[i + kGridSize + 1] * p.tx;
  return glm::max(top * (1.0f - p.ty) + bottom * p.ty, glm::vec3(0.0f));
}

// Splits the cell along the diagonal from h00 to h11 and reads the flat triangle holding the
// point. With h11 = 8, the other corners 0, tx = 0.75 and ty = 0.25 this gives 2, where the
// bilinear form gives 1.5. Both formulas agree on the diagonal, so there is no step across it.
float grid_height_triangle(std::span<const float> h, float x, float y) {
  if (h.size() < kCells) return 0.0f;
  const CellAt p = cell_at(x, y);
  const std::size_t i = p.r * kGridSize + p.c;
  const float h00 = h[i], h10 = h[i + 1], h01 = h[i + kGridSize], h11 = h[i + kGridSize + 1];
  if (p.tx >= p.ty) return h00 + (h10 - h00) * p.tx + (h11 - h10) * p.ty;
  return h00 + (h01 - h00) * p.ty + (h11 - h01) * p.tx;
}

}  // namespace orv::terrain
