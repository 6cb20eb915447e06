#pragma once
// Arrivals on the map: a circle of light under the hero entering the world, standing up again or
// warping (with a fade-in when it enters or warps), a flash where the hero lands from a teleport
// (with its landing action) and where another character arrives by teleport; and every vanished
// entity made visible again after 100 effect ticks.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// A character in view arriving by teleport, read from the raw copy of its packet (C2 12, at
// least 28 bytes): its index (bytes 4-5, little-endian, top bit cleared) and tile (bytes 6, 7).
// The arrival bits are the low three bits of byte 27 (1: by teleport). Nothing for any other
// packet.
struct ViewArrival {
  std::uint16_t index = 0;
  std::uint8_t x = 0, y = 0;
};
std::optional<ViewArrival> teleport_arrival(std::span<const std::uint8_t> packet);

// The hero's move from a raw C3 1C 0F: the flag (0 a teleport within reach, else a warp), the
// map and the tile.
struct HeroMove {
  std::uint8_t flag = 0;
  std::uint16_t map = 0;
  std::uint8_t x = 0, y = 0;
};
std::optional<HeroMove> hero_move(std::span<const std::uint8_t> packet);

// Every frame, on every screen: reads the session's events; the hero's entry into the world and
// its respawns wait for the hero's entity, what the rest of the frame read is shown only when there
// is a hero in the world this frame.
void arrival_effects(engine::World& world);

void add_arrival_systems(engine::App& app);

}  // namespace orv::effects
