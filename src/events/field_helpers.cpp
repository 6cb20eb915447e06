/*
 * Builds rotations, edits and reads the 256-wide tile grid and writes visibility for the events'
 * code. Tiles are stored row by row, at x + 256 * y, so the marking and the walk test meet on the
 * same byte of the attributes.
 */
#include "events/field_helpers.hpp"

#include "orv/terrain/terrain.hpp"

#include <algorithm>
#include <cmath>

namespace orv::events {

// Works on half angles: a turn of pi/2 about x alone gives x = w = 0.707.
glm::quat quat_from_euler(float x, float y, float z) {
  const float sx = std::sin(x / 2.0f), cx = std::cos(x / 2.0f);
  const float sy = std::sin(y / 2.0f), cy = std::cos(y / 2.0f);
  const float sz = std::sin(z / 2.0f), cz = std::cos(z / 2.0f);
  glm::quat q;
  q.x = sx * cy * cz - cx * sy * sz;
  q.y = cx * sy * cz + sx * cy * sz;
  q.z = cx * cy * sz - sx * sy * cz;
  q.w = cx * cy * cz + sx * sy * sz;
  return glm::normalize(q);
}

void mark_tile_rect(terrain::Terrain& grids, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint8_t bits,
                    bool set) {
  x2 = std::min(x2, 255);
  y2 = std::min(y2, 255);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // After clamping, a rectangle outside the grid has its ends crossed: x 300..400 becomes 300..255
  // and nothing is marked.
  if (y2 < y1 || x2 < x1) return;
  const bool second = (bits & 0x08) != 0;
  const auto apply = [&](std::vector<std::uint8_t>& grid) {
    for (std::int32_t y = y1; y <= y2; ++y)
      for (std::int32_t x = x1; x <= x2; ++x) {
        const std::size_t i = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
        // A grid shorter than 256 x 256, or an empty one, is marked only as far as it reaches.
        if (i >= grid.size()) continue;
        grid[i] = set ? static_cast<std::uint8_t>(grid[i] | bits) : static_cast<std::uint8_t>(grid[i] & ~bits);
      }
  };
  apply(grids.attributes);
  if (!second) return;
  apply(grids.attributes_at_load);
  grids.changed = true;
}

bool tile_walkable(const terrain::Terrain& grids, std::int32_t x, std::int32_t y) {
  const std::size_t i = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
  // Bit 0 alone (value 1) does not block a tile; any higher bit does.
  return i < grids.attributes.size() && grids.attributes[i] < 2;
}

void set_visibility(engine::World& world, engine::Entity e, engine::Visibility v) {
  if (world.has<engine::Visibility>(e)) world.set_if_neq(e, v);
  else if (v != engine::Visibility::Inherited) world.insert(e, v);
}

}  // namespace orv::events
