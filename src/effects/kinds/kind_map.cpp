#include "effects/kinds/kind_map.hpp"

#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <cstddef>

namespace orv::effects {

std::uint16_t map_number(const FxContext& ctx) { return ctx.map ? ctx.map->record.map : 0; }

bool raised_ground_map(const FxContext& ctx) {
  const std::uint16_t map = map_number(ctx);
  return ctx.map && ((map >= 24 && map <= 29) || map == 36);
}

std::optional<std::uint8_t> tile_attribute(const FxContext& ctx, float x, float y) {
  if (!ctx.map) return std::nullopt;
  const float fx = std::floor(x / 100.0f);
  const float fy = std::floor(y / 100.0f);
  if (!(fx >= 0.0f && fx <= 255.0f && fy >= 0.0f && fy <= 255.0f)) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(fx) + 256u * static_cast<std::size_t>(fy);
  const auto& grid = ctx.map->terrain.attributes;
  if (index >= grid.size()) return std::nullopt;
  return grid[index];
}

}  // namespace orv::effects
