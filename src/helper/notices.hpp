#pragma once
// What the helper's systems share: the notice colours, the stop, the start request packets and
// the tile distance every rule measures with.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "helper_core/helper.hpp"
#include "helper_core/world_reads.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::skills {
struct Skills;
}

namespace orv::helper {

inline constexpr engine::Color kInfo = engine::Color::linear_rgba(0.8235f, 0.902f, 1.0f, 1.0f);
inline constexpr engine::Color kWarning = engine::Color::linear_rgba(1.0f, 0.4706f, 0.3137f, 1.0f);

void post(engine::World& world, std::string text, engine::Color colour);

// C1 05 BF 51 00 and 01.
void send_start_request(engine::World& world);
void send_stop_request(engine::World& world);

// The hero's pending cast dropped.
void drop_cast(skills::Skills& skills);
// The local stop: nothing when off; sends nothing (callers that must tell the server do).
void stop_helper(engine::World& world, std::string_view reason);

// The Euclidean distance rounded up, saturated to the largest 32-bit integer.
std::int32_t tile_distance(Tile a, Tile b);
// ceil(range x 1.4142135).
std::int32_t scaled_radius(std::uint8_t range);

}  // namespace orv::helper
