// Any bytes split into a map's terrain files: three little-endian u32 lengths (height file, map
// file, attribute file, each cut to what is left), two u16 for the light image's claimed size,
// the three files, and the rest as the light image's pixels. A loaded terrain is also sampled;
// the map file's bytes are read as an object placement file too, and the light bytes as an OZT.
#include "orv/images/oz_texture.hpp"
#include "orv/terrain/terrain.hpp"
#include "orv/terrain/terrain_objects.hpp"

#include "fixtures/keys.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

std::uint32_t take_u32(std::span<const std::uint8_t>& in) {
  std::uint32_t v = 0;
  const std::size_t n = std::min<std::size_t>(4, in.size());
  std::memcpy(&v, in.data(), n);
  in = in.subspan(n);
  return v;
}

std::span<const std::uint8_t> take(std::span<const std::uint8_t>& in, std::size_t n) {
  n = std::min(n, in.size());
  auto out = in.first(n);
  in = in.subspan(n);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orv::terrain;
  static const TerrainKeys keys = orv::fixtures::test_terrain_keys();
  std::span<const std::uint8_t> in(data, size);
  const std::uint32_t height_len = take_u32(in), map_len = take_u32(in), att_len = take_u32(in);
  const std::uint32_t light_size = take_u32(in);
  TerrainSources sources;
  sources.height_file = take(in, height_len);
  sources.map_file = take(in, map_len);
  sources.attribute_file = take(in, att_len);
  sources.light = RgbaView{in, light_size & 0xFFFF, light_size >> 16};

  read_terrain_attributes_bytes(sources.attribute_file, keys);
  read_terrain_objects_bytes(sources.map_file, keys.cipher);  // the same cipher, another layout
  orv::oz::decode_ozt_bytes(in);  // the light bytes as a texture file too
  auto terrain = load_terrain_bytes(sources, keys);
  if (!terrain) return 0;
  const Terrain& t = *terrain.value;
  if (t.heights.size() != kCells || t.light.size() != kCells || t.attributes.size() < kCells) __builtin_trap();
  for (float x : {-1e9f, 0.0f, 777.7f, 25400.0f, 1e9f})
    for (float y : {-3.0f, 12750.0f, 3e8f}) {
      terrain_height_at(t, x, y);
      terrain_light_at(t, x, y);
      grid_height_triangle(t.heights, x, y);
    }
  return 0;
}
