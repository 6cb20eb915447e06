/*
 * Turns terrain records into a placement list and trims that list by a fixed removal table. The
 * conversion keeps the record order, and the removal step then edits the placement vector in
 * place, matching on map number, object type and position. The rotation and the file path are
 * separate helpers, and nothing here keeps changing state between calls.
 */
#include "world/objects/placement.hpp"

#include "orv/models/bmd_reader.hpp"
#include "paths/folders.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::world {
namespace {

constexpr RemovalRow kRemovals[] = {
    {2, 14, 246.0f, 8.7f},    {2, 14, 246.0f, 10.6f},   {2, 14, 246.0f, 12.6f}, {2, 14, 245.1f, 14.1f},
    {2, 14, 243.7f, 15.4f},   {2, 14, 245.5f, 6.8f},    {2, 14, 244.1f, 5.5f},  {2, 14, 242.4f, 5.5f},
    {2, 0, 249.8f, 11.1f},    {2, 0, 249.3f, 7.5f},     {2, 35, 202.08f, 54.64f}, {2, 38, 203.5f, 63.0f},
    {2, 38, 206.5f, 63.0f},   {2, 78, 205.0f, 62.5f},   {2, 80, 204.93f, 60.39f}, {2, 50, 202.5f, 56.0f},
};

constexpr float kRemovalReach = 0.3f;

// Positions are in world units, 100 to a tile, while the table is in tiles, so both coordinates
// are divided first. A type 14 object on map 2 at (24620, 880) becomes (246.2, 8.8), which lies
// within 0.3 of the row at (246.0, 8.7) and is removed.
bool listed(std::uint16_t map, const PlacedObject& object) {
  const float tx = object.position.x / 100.0f, ty = object.position.y / 100.0f;
  return std::any_of(std::begin(kRemovals), std::end(kRemovals), [&](const RemovalRow& row) {
    return row.map == map && row.type == object.kind && std::fabs(tx - row.x) <= kRemovalReach &&
           std::fabs(ty - row.y) <= kRemovalReach;
  });
}

}  // namespace

glm::quat placement_rotation(glm::vec3 angles_degrees) {
  return orv::bmd::euler_to_quat(angles_degrees * kDegreesToRadians);
}

std::vector<PlacedObject> placed_objects(std::span<const orv::terrain::TerrainObject> records) {
  std::vector<PlacedObject> out;
  out.reserve(records.size());
  for (const auto& r : records)
    out.push_back({r.position, r.rotation, r.scale, static_cast<std::uint16_t>(r.kind)});
  return out;
}

std::filesystem::path objects_file_path(const MapRecord& record) {
  const std::uint32_t n = data_folder_number(record);
  return paths::data_dir() / world_folder_name(n) / fmt::format("EncTerrain{}.obj", n);
}

std::span<const RemovalRow> removal_rows() { return kRemovals; }

std::size_t drop_listed_objects(std::uint16_t map, std::vector<PlacedObject>& objects) {
  const auto before = objects.size();
  std::erase_if(objects, [map](const PlacedObject& o) { return listed(map, o); });
  return before - objects.size();
}

}  // namespace orv::world
