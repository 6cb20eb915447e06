#pragma once
// Map objects as placed on a map: the placement list, its rotation, and the preparation of the
// list (the objects file, the built-in removals of map 2).
#include "orv/terrain/terrain_objects.hpp"
#include "world/maps/map_records.hpp"
#include "worlds/gate_objects.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace orv::world {

// One map object: world position, angles about x, y and z in degrees, scale, object type.
using PlacedObject = orv::worlds::PlacedObject;

inline constexpr float kDegreesToRadians = 0.0174532924f;

// The placement rotation: about x, then y, then z, all about fixed map axes (q = qz * qy * qx),
// normalised. Angles in degrees.
glm::quat placement_rotation(glm::vec3 angles_degrees);

// The objects file's records as placements. The file stores the type as 16 bits; a value read as
// negative keeps its bits (32768 and above, which no model table knows).
std::vector<PlacedObject> placed_objects(std::span<const orv::terrain::TerrainObject> records);

// "World{N}/EncTerrain{N}.obj" under the game-data folder, N from data_folder_number.
std::filesystem::path objects_file_path(const MapRecord& record);

// A built-in removal: objects of the type within 0.3 tile of the point (tiles) on both axes.
struct RemovalRow {
  std::uint16_t map = 0;
  std::uint16_t type = 0;
  float x = 0.0f;
  float y = 0.0f;
};
std::span<const RemovalRow> removal_rows();

// Removes the listed placements of the map, keeping the order of the rest; the count removed.
std::size_t drop_listed_objects(std::uint16_t map, std::vector<PlacedObject>& objects);

}  // namespace orv::world
