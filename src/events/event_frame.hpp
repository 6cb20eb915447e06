#pragma once
// What the handlers of the events' per-frame packet pass share.
#include "engine/core/world.hpp"
#include "events/events.hpp"

#include <cstdint>
#include <span>

namespace orv::events {

// Packet bytes, a byte past the end read as 0.
inline std::uint8_t byte_at(std::span<const std::uint8_t> p, std::size_t i) { return i < p.size() ? p[i] : 0; }
inline std::uint16_t le16_at(std::span<const std::uint8_t> p, std::size_t i) {
  return static_cast<std::uint16_t>(byte_at(p, i) | byte_at(p, i + 1) << 8);
}
inline std::uint32_t le32_at(std::span<const std::uint8_t> p, std::size_t i) {
  return std::uint32_t{le16_at(p, i)} | std::uint32_t{le16_at(p, i + 2)} << 16;
}

struct EventFrame {
  engine::World& world;
  float now = 0.0f;
  std::uint16_t current_map = 0;  // the map the world reports (the undrawn one while it is set)
  std::uint16_t map() const;      // the event's map: event_map when set, else current_map
  Events& events() const;
};

std::uint16_t current_map_of(const engine::World& world);

// Handlers of Part of the pass (castle match, floor rings, tiles, sky, death; gates, messages).
void castle_state(EventFrame& f, std::span<const std::uint8_t> p);
void tile_rectangles(EventFrame& f, std::span<const std::uint8_t> p);
void invasion_sky(EventFrame& f, std::span<const std::uint8_t> p);
void hero_died(EventFrame& f);
void viewport_gates(EventFrame& f, std::span<const std::uint8_t> p);
void zozadurez_message(EventFrame& f, std::span<const std::uint8_t> p);

}  // namespace orv::events
