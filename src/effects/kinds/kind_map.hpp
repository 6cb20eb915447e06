#pragma once
// The map an effect plays on, as the kind steps ask about it: its number, whether its ground
// pieces stand higher, and the walk attribute of a tile.
#include "effects/machinery/context.hpp"

#include <cstdint>
#include <optional>

namespace orv::effects {

// The map's number, 0 without a map.
std::uint16_t map_number(const FxContext& ctx);
// The series event maps 24 to 29 and 36: their monsters swing with series effects, and
// ground-level pieces stand higher there.
bool raised_ground_map(const FxContext& ctx);
// The walk attribute of the tile under a world point; nothing off the map or without a grid.
std::optional<std::uint8_t> tile_attribute(const FxContext& ctx, float x, float y);

}  // namespace orv::effects
