/*
 * Answers map questions through ctx.map, with a defined answer when that pointer is null: number
 * 0, false or an empty optional.
 */
#include "effects/kinds/kind_map.hpp"

#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cstddef>
#include <cstdint>

namespace orv::effects {

std::uint16_t map_number(const FxContext& ctx) { return ctx.map ? ctx.map->record.map : 0; }

bool raised_ground_map(const FxContext& ctx) {
  const std::uint16_t map = map_number(ctx);
  return ctx.map && ((map >= 24 && map <= 29) || map == 36);
}

std::optional<std::uint8_t> tile_attribute(const FxContext& ctx, float x, float y) {
  if (!ctx.map) return std::nullopt;
  const std::int32_t tx = orv::terrain::tile_of(x), ty = orv::terrain::tile_of(y);
  if (tx < 0 || tx > 255 || ty < 0 || ty > 255) return std::nullopt;
  // Rows of 256 tiles: tile (3, 2) is 3 + 256 * 2 = 515. The range check comes first, or tx 256
  // would read the next row.
  const std::size_t index = static_cast<std::size_t>(tx) + 256u * static_cast<std::size_t>(ty);
  const auto& grid = ctx.map->terrain.attributes;
  if (index >= grid.size()) return std::nullopt;
  return grid[index];
}

}  // namespace orv::effects
