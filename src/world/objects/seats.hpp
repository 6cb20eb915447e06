#pragma once
// Seats and lean spots on map objects, for the player's operate command.
#include "world/objects/placement.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::world {

// Operation 0 or 1 of the operate command, a variant 0..3 and the reach in world units.
struct SeatSpec {
  std::uint32_t operation = 0;
  std::uint8_t variant = 0;
  float distance = 80.0f;
};

std::optional<SeatSpec> seat_spec(std::uint32_t folder, std::uint16_t type);

struct SeatSpot {
  std::uint32_t operation = 0;
  float angle_z = 0.0f;  // degrees
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
  glm::vec3 position{0.0f};
  float distance = 0.0f;
  std::uint8_t variant = 0;
  friend bool operator==(const SeatSpot&, const SeatSpot&) = default;
};

// One spot per object with a seat rule, in list order. On map 82 only upright objects count
// (angles about x and y both within 20 degrees). Logs the count.
std::vector<SeatSpot> collect_seat_spots(std::span<const PlacedObject> objects, std::uint32_t folder,
                                         std::uint16_t map);

}  // namespace orv::world
