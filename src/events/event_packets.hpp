#pragma once
// The events' packet handler: the server's messages and raw packets turned into Events, once a
// frame in the set EventPackets.
#include "engine/core/world.hpp"
#include "events/events.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace orv::events {

// A C1 93 result packet on `map`: a Court ranking on maps 9 and 32, else a Castle (0xFF) or
// Zaldrin (0xFE, Zaldrin Castle maps) result of at least 29 bytes; nothing otherwise.
std::optional<EventResult> parse_event_result(std::span<const std::uint8_t> packet, std::uint16_t map);

void update_events(engine::World& world);

}  // namespace orv::events
