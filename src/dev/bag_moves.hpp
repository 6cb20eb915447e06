#pragma once
// ORV_MOVE: bag moves "FROM,TO;..." sent one every 3 s from 6 s on, through the same item-move
// packet the bag window sends (TO 0: the first free bag slot that fits; no room: the move is
// skipped). ORV_POINTS "T N": from T seconds the hero has N free stat points, set locally once.
#include "engine/core/world.hpp"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::dev {

using BagMove = std::pair<std::uint8_t, std::uint8_t>;

std::vector<BagMove> parse_bag_moves(std::string_view text);

void move_bag_items(engine::World& world);
void grant_free_points(engine::World& world);

}  // namespace orv::dev
