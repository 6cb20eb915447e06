#pragma once
// Go-to spots: "[MAP:]X,Y". A map number that differs from the current map makes the spot belong
// elsewhere (nothing); an empty or non-numeric map part is ignored.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::dev {

using TileSpot = std::pair<std::int32_t, std::int32_t>;

std::optional<TileSpot> parse_tile_spec(std::string_view text, std::uint16_t current_map);
// ORV_GOTO for the current map.
std::optional<TileSpot> goto_from_env(std::uint16_t current_map);
// ORV_GOTO_AT ("SECONDS SPOT;..."): the last entry due at `now`, else nothing.
std::optional<TileSpot> timed_spot(std::string_view list, std::uint16_t current_map, float now);

}  // namespace orv::dev
