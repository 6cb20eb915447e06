#pragma once
// What the pings' systems read of the frame: the clock, the hero's name, tile and map, and the
// party's names in party order.
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::pings {

inline constexpr const char* kLog = "orv_client::pings";

float now_secs(const engine::World& world);
std::string hero_name(const engine::World& world);
std::uint16_t current_map(const engine::World& world);  // 0 without a map
std::optional<std::pair<std::int32_t, std::int32_t>> hero_tile(engine::World& world);
std::vector<std::string> party_names(const engine::World& world);

}  // namespace orv::pings
