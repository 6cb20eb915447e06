/*
 * Finds the map objects a player can sit on or lean against by matching folder and type against a
 * fixed table. The collector asks the lookup once for each placement and copies the rule, together
 * with the object's position and turn, into a self-contained spot.
 */
#include "world/objects/seats.hpp"

#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"

#include <cmath>
#include <initializer_list>

namespace orv::world {
namespace {

struct SeatRow {
  std::uint32_t folder;
  std::initializer_list<std::uint16_t> types;
  SeatSpec spec;
};

// Each rule reads operation, variant, distance, so folder 4 type 38 gives operation 1, variant 2
// and a reach of 80.
const SeatRow kSeats[] = {
    {1, {6, 146}, {0, 0, 80}},          {1, {133}, {1, 1, 160}},   {1, {145}, {1, 0, 80}},
    {2, {59}, {0, 0, 80}},              {2, {60}, {1, 1, 160}},    {3, {22, 25, 40, 55}, {1, 0, 80}},
    {3, {45, 73}, {0, 0, 80}},          {3, {91}, {1, 1, 160}},    {4, {8}, {0, 0, 80}},
    {4, {38}, {1, 2, 80}},              {8, {39}, {1, 1, 80}},     {9, {78}, {0, 0, 80}},
    {31, {77}, {1, 3, 80}},             {31, {84}, {1, 0, 80}},
};

}  // namespace

std::optional<SeatSpec> seat_spec(std::uint32_t folder, std::uint16_t type) {
  for (const SeatRow& row : kSeats)
    if (row.folder == folder)
      for (std::uint16_t t : row.types)
        if (t == type) return row.spec;
  return std::nullopt;
}

std::vector<SeatSpot> collect_seat_spots(std::span<const PlacedObject> objects, std::uint32_t folder,
                                         std::uint16_t map) {
  std::vector<SeatSpot> spots;
  for (const PlacedObject& o : objects) {
    const auto spec = seat_spec(folder, o.kind);
    if (!spec) continue;
    // The negated test also skips objects with a NaN tilt angle, since NaN fails the comparison.
    if (map == 82 && !(std::fabs(o.angles.x) < 20.0f && std::fabs(o.angles.y) < 20.0f)) continue;
    spots.push_back({spec->operation, o.angles.z, orv::terrain::tile_of(o.position.x),
                     orv::terrain::tile_of(o.position.y), o.position, spec->distance, spec->variant});
  }
  ORV_LOG(info, "orv_client::world", "world: {} seats and lean spots", spots.size());
  return spots;
}

}  // namespace orv::world
