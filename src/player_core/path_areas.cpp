/*
 * Tells whether a map tile lies in a flight-only area and which gate, if any, covers it. Two
 * tables of rectangles are the single source for both forms of the answer. gate_at and
 * in_flight_only_area scan the rows on each call, while the mask functions expand the same rows
 * once into a bit grid per map. Edges count as inside in both forms, so they agree for tiles
 * within 0..255. The masks are held in function statics, so callers get a borrowed pointer and
 * must not delete it.
 */
#include "player_core/path_areas.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace orv::player {

// A ring around the central island of map 82.
const std::array<FlightOnlyArea, 64> flight_only_areas{{
    {82, 110, 115, 91, 91},   {82, 107, 117, 92, 92},   {82, 105, 118, 93, 93},   {82, 104, 120, 94, 94},
    {82, 102, 120, 95, 95},   {82, 101, 121, 96, 96},   {82, 100, 122, 97, 97},   {82, 98, 122, 98, 98},
    {82, 97, 123, 99, 99},    {82, 96, 123, 100, 100},  {82, 95, 124, 101, 101},  {82, 94, 124, 102, 102},
    {82, 93, 124, 103, 103},  {82, 92, 125, 104, 105},  {82, 91, 125, 106, 106},  {82, 91, 126, 107, 107},
    {82, 90, 127, 108, 108},  {82, 90, 128, 109, 109},  {82, 90, 129, 110, 110},  {82, 90, 132, 111, 111},
    {82, 90, 134, 112, 112},  {82, 90, 108, 113, 113},  {82, 116, 136, 113, 113}, {82, 90, 106, 114, 114},
    {82, 118, 138, 114, 114}, {82, 90, 105, 115, 115},  {82, 119, 139, 115, 115}, {82, 90, 104, 116, 116},
    {82, 120, 140, 116, 116}, {82, 90, 103, 117, 118},  {82, 121, 141, 117, 117}, {82, 121, 142, 118, 118},
    {82, 90, 102, 119, 124},  {82, 122, 142, 119, 119}, {82, 122, 143, 120, 125}, {82, 89, 102, 125, 125},
    {82, 89, 103, 126, 126},  {82, 121, 143, 126, 127}, {82, 88, 103, 127, 127},  {82, 88, 104, 128, 128},
    {82, 120, 142, 128, 128}, {82, 87, 105, 129, 129},  {82, 119, 142, 129, 129}, {82, 87, 106, 130, 130},
    {82, 118, 141, 130, 130}, {82, 87, 108, 131, 131},  {82, 116, 140, 131, 131}, {82, 86, 140, 132, 132},
    {82, 86, 139, 133, 133},  {82, 86, 138, 134, 134},  {82, 86, 137, 135, 135},  {82, 85, 136, 136, 136},
    {82, 85, 135, 137, 137},  {82, 85, 134, 138, 138},  {82, 85, 133, 139, 139},  {82, 86, 132, 140, 140},
    {82, 86, 130, 141, 141},  {82, 86, 129, 142, 142},  {82, 87, 128, 143, 143},  {82, 87, 126, 144, 144},
    {82, 88, 108, 145, 145},  {82, 116, 123, 145, 145}, {82, 89, 104, 146, 146},  {82, 91, 101, 147, 147},
}};

// The row {0, 5, 6, 38, 41, 18, 15} covers x 5..6 and y 38..41 on map 0, with gate 18 and minimum
// level 15. Keep the array size equal to the number of rows: a spare entry would be all zeros and
// match tile (0, 0) of map 0.
const std::array<GateArea, 43> gate_areas{{
    {0, 121, 123, 232, 233, 1, 20},     {0, 5, 6, 38, 41, 18, 15},         {0, 213, 217, 246, 247, 23, 10},
    {1, 107, 110, 248, 248, 3, 0},      {1, 239, 239, 149, 150, 5, 40},    {1, 232, 233, 127, 128, 7, 40},
    {1, 2, 2, 17, 18, 9, 50},           {1, 2, 2, 84, 85, 11, 50},         {1, 5, 6, 34, 34, 13, 50},
    {1, 29, 30, 127, 127, 15, 50},      {2, 244, 245, 34, 37, 20, 0},      {2, 2, 3, 248, 249, 28, 80},
    {3, 148, 155, 3, 4, 25, 10},        {3, 242, 245, 240, 243, 45, 60},   {4, 190, 191, 6, 8, 30, 80},
    {4, 166, 167, 163, 166, 32, 80},    {4, 132, 135, 245, 246, 34, 80},   {4, 132, 135, 135, 136, 36, 80},
    {4, 131, 132, 15, 18, 38, 80},      {4, 6, 7, 5, 8, 40, 80},           {4, 162, 166, 0, 1, 43, 15},
    {7, 9, 11, 9, 12, 47, 60},          {0, 239, 240, 14, 15, 102, 10},    {3, 220, 226, 30, 30, 120, 130},
    {4, 17, 19, 250, 250, 62, 160},     {7, 14, 15, 225, 230, 53, 130},    {8, 246, 247, 40, 44, 55, 130},
    {8, 6, 6, 199, 201, 125, 150},      {10, 14, 16, 12, 12, 64, 80},      {30, 93, 95, 242, 243, 96, 0},
    {30, 160, 161, 203, 205, 98, 0},    {30, 28, 28, 40, 41, 107, 0},      {30, 161, 165, 37, 45, 117, 10},
    {31, 59, 63, 7, 8, 109, 0},         {33, 74, 74, 9, 13, 121, 10},      {34, 239, 240, 40, 44, 123, 10},
    {37, 17, 19, 220, 222, 127, 130},   {37, 89, 89, 89, 92, 129, 220},    {38, 61, 69, 104, 107, 131, 150},
    {2, 244, 245, 9, 12, 290, 30},      {82, 211, 214, 98, 101, 291, 0},   {0, 236, 237, 239, 240, 294, 60},
    {83, 69, 71, 11, 12, 295, 0},
}};

std::optional<GateHit> gate_at(std::uint16_t map, std::int32_t x, std::int32_t y) {
  for (const GateArea& g : gate_areas) {
    // The minimum level is passed on without being compared, so the level test is left to the
    // caller.
    if (g.map == map && x >= g.x1 && x <= g.x2 && y >= g.y1 && y <= g.y2) return GateHit{g.gate, g.min_level};
  }
  return std::nullopt;
}

// One grid line can need two rows where the ring is open in the middle: on map 82 at y 113, x 100
// and x 120 are inside but x 112 is not.
bool in_flight_only_area(std::uint16_t map, std::int32_t x, std::int32_t y) {
  for (const FlightOnlyArea& a : flight_only_areas) {
    if (a.map == map && x >= a.x_min && x <= a.x_max && y >= a.y_min && y <= a.y_max) return true;
  }
  return false;
}

namespace {

// The grid is 8 KB and held by pointer, so it keeps its address when the vector grows and moves
// its entries.
struct MapMask {
  std::uint16_t map;
  std::unique_ptr<TileMask> tiles;
};

// One mask per map that has rows; rectangles are clipped to the grid.
template <typename Row, typename Bounds>
std::vector<MapMask> masks_of(std::span<const Row> rows, Bounds bounds) {
  std::vector<MapMask> masks;
  for (const Row& row : rows) {
    // Rows of one map need not be adjacent, as the gate rows of map 0 show, so the mask is looked
    // up for each row and a later row adds to the bits already set.
    auto it = std::find_if(masks.begin(), masks.end(), [&](const MapMask& m) { return m.map == row.map; });
    if (it == masks.end()) it = masks.insert(masks.end(), MapMask{row.map, std::make_unique<TileMask>()});
    // The bounds are unpacked by position, so each lambda passed in must return x_min, x_max,
    // y_min, y_max in that order.
    const auto [x_min, x_max, y_min, y_max] = bounds(row);
    // Clipping keeps the index within the bitset, whose set throws beyond its size. It also stops
    // a row from spilling over: x 256 on line y would have the index of x 0 on line y + 1. Tile
    // (5, 38) is bit 38 * 256 + 5 = 9733.
    for (std::int32_t y = std::max(y_min, 0); y <= std::min(y_max, 255); ++y)
      for (std::int32_t x = std::max(x_min, 0); x <= std::min(x_max, 255); ++x)
        it->tiles->set(static_cast<std::size_t>(y) * 256u + static_cast<std::size_t>(x));
  }
  return masks;
}

const TileMask* mask_for(const std::vector<MapMask>& masks, std::uint16_t map) {
  for (const MapMask& m : masks)
    if (m.map == map) return m.tiles.get();
  return nullptr;
}

}  // namespace

const TileMask* flight_only_mask(std::uint16_t map) {
  // A static local is built by the first call, and only once even when several threads arrive
  // together. Later calls only look up the map.
  static const std::vector<MapMask> masks = masks_of(std::span<const FlightOnlyArea>(flight_only_areas),
      [](const FlightOnlyArea& a) { return std::array<std::int32_t, 4>{a.x_min, a.x_max, a.y_min, a.y_max}; });
  return mask_for(masks, map);
}

// A set bit says only that some gate covers the tile; the gate number and minimum level come from
// gate_at.
const TileMask* gate_mask(std::uint16_t map) {
  static const std::vector<MapMask> masks = masks_of(std::span<const GateArea>(gate_areas),
      [](const GateArea& g) { return std::array<std::int32_t, 4>{g.x1, g.x2, g.y1, g.y2}; });
  return mask_for(masks, map);
}

}  // namespace orv::player
