#pragma once
// The two compiled-in area tables the walk-grid search consults: the ring on map 82 that only a
// flying hero may cross, and the gate rectangles that some walks stay out of.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace orv::player {

struct FlightOnlyArea {
  std::uint16_t map;
  std::int32_t x_min, x_max, y_min, y_max;  // inclusive
};

struct GateArea {
  std::uint16_t map;
  std::int32_t x1, x2, y1, y2;  // inclusive
  std::uint16_t gate;
  std::uint16_t min_level;
};

struct GateHit {
  std::uint16_t gate;
  std::uint16_t min_level;
};

extern const std::array<FlightOnlyArea, 64> flight_only_areas;
extern const std::array<GateArea, 43> gate_areas;

// The first gate row (in table order) of `map` whose rectangle holds the tile.
std::optional<GateHit> gate_at(std::uint16_t map, std::int32_t x, std::int32_t y);
// Whether a hero who cannot fly is kept off the tile.
bool in_flight_only_area(std::uint16_t map, std::int32_t x, std::int32_t y);

// The same tables as one bit per grid tile (index x + 256 * y) for one map, so a search tests a
// tile in one look-up instead of a scan of every row. Null when no row is on the map. Built once,
// on first use, from the tables above.
using TileMask = std::bitset<65536>;
const TileMask* flight_only_mask(std::uint16_t map);
const TileMask* gate_mask(std::uint16_t map);

}  // namespace orv::player
