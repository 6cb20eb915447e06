#pragma once
// The operate spots (seats and lean spots) under the cursor, their cursor pictures, and the
// developer switch that walks the hero to one.
#include "player/hero_seams.hpp"
#include "world/objects/seats.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {
class World;
}

namespace orv::player {

inline constexpr std::string_view kSitCursor = "CursorSitDown.ozt";
inline constexpr std::string_view kLeanCursor = "CursorLeanAgainst.ozt";

// The first spot in list order (not the nearest) whose box, x and y within 40 of its point and z
// from its point up by its height, the ray meets at a non-negative distance.
std::optional<std::size_t> operate_spot_under_ray(const MapRay& ray, std::span<const world::SeatSpot> spots);

// The cursor picture of a spot kind on a map: seats sit, lean spots lean, kind 1 leans on maps
// 0 to 2 and sits elsewhere.
std::string_view operate_cursor(std::uint8_t kind, std::uint16_t map);

// The spot as the hero keeps it for the walk's end: a lean spot when its cursor leans, else a seat.
OperateSpot operate_spot_of(const world::SeatSpot& spot, std::string_view cursor);

// "x,y" as two decimal integers with optional signs; none when it does not parse.
std::optional<std::pair<std::int32_t, std::int32_t>> parse_operate_switch(std::string_view text);

void hover_operate_spots(engine::World& world);
void walk_to_operate_switch(engine::World& world);

}  // namespace orv::player
