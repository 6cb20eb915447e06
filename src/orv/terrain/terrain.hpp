#pragma once
// One map's terrain: 256 x 256 cells of 100 world units, row-major (entry = row * 256 + column,
// columns along world x, rows along world y).
#include "orv/bytes/chain_cipher.hpp"
#include "orv/read_result.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::terrain {

inline constexpr int kGridSize = 256;
inline constexpr std::size_t kCells = 65536;
inline constexpr float kCellUnits = 100.0f;

struct Terrain {
  std::vector<float> heights;      // kCells
  std::vector<glm::vec3> light;    // kCells, each channel 0..1
  std::vector<std::uint8_t> layer1, layer2, alpha;  // kCells each, as read
  std::vector<std::uint8_t> attributes;             // at least kCells (shorter files are refused)
  std::vector<std::uint8_t> attributes_at_load;     // the same bytes, kept as loaded
  bool changed = false;
};

// Decoded pixels of the light image: width * height RGBA pixels, row after row.
struct RgbaView {
  std::span<const std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The bytes of a map's four terrain files. The light image comes decoded (it is an OZJ texture);
// nothing there means a white light grid.
struct TerrainSources {
  std::span<const std::uint8_t> height_file;     // "TerrainHeight.OZB"
  std::optional<RgbaView> light;                 // "TerrainLight.OZJ", decoded
  std::span<const std::uint8_t> map_file;        // "EncTerrain{N}.map", enciphered
  std::span<const std::uint8_t> attribute_file;  // "EncTerrain{N}.att", enciphered
};

struct TerrainKeys {
  orv::bmd::ChainCipher cipher;     // map and attribute files
  orv::bmd::XorKey attribute_xor{};  // second stage of the attribute file
};

// 196,666 bytes: 24-bit heights after a 58-byte header; any other length of at least 65,536:
// the last 65,536 bytes, 1.5 units per step. Shorter: nothing.
std::optional<std::vector<float>> decode_heights(std::span<const std::uint8_t> file);
bool is_24bit_height_file(std::span<const std::uint8_t> file);

// The light grid of an image of exactly 65,536 pixels (any shape), read as 256 runs of 256
// pixels with the last run first; white for anything else.
std::vector<glm::vec3> light_grid(const std::optional<RgbaView>& image);

// Both stages deciphered and the size rules applied: 131,076 bytes is the 16-bit word form (low
// bytes kept), any other size of at least 4 is a header and one byte per tile.
std::optional<std::vector<std::uint8_t>> read_terrain_attributes_bytes(std::span<const std::uint8_t> file,
                                                                        const TerrainKeys& keys);

// All four files into a Terrain; refused when the height file is short, the deciphered map file
// is shorter than 196,610 bytes, or the attribute file is unreadable or holds fewer than 65,536
// tiles (the walk grid is indexed over the whole map).
Read<Terrain> load_terrain_bytes(const TerrainSources& sources, const TerrainKeys& keys);

// The tile of a world coordinate: floor(units / 100) as a 32-bit integer, saturating at its range;
// NaN gives 0.
std::int32_t tile_of(float units);

// Ground height at a world point, bilinear between the four heights around it; x / 100 and
// y / 100 are clamped to 0..254 (NaN counts as 0).
float terrain_height_at(const Terrain& terrain, float x, float y);
// The same over a bare height grid of kCells entries.
float grid_height_bilinear(std::span<const float> heights, float x, float y);
// The terrain's own light at a world point, bilinear over the light grid with the same clamping.
// The world adds its dynamic lights on top.
glm::vec3 terrain_light_at(const Terrain& terrain, float x, float y);

// Ground height by triangle interpolation (the ground shadows' rule).
float grid_height_triangle(std::span<const float> heights, float x, float y);

}  // namespace orv::terrain
