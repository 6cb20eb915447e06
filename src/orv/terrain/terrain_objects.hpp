#pragma once
// The object placement file of a map ("EncTerrain{N}.obj"): which models stand where.
#include "orv/bytes/chain_cipher.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace orv::terrain {

struct TerrainObject {
  std::int16_t kind = 0;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // degrees about x, y and z
  float scale = 1.0f;
};

// Deciphered with the chained cipher, then: version byte 0..5, a byte not read, a signed 16-bit
// count (not negative), and count records of 30 bytes plus 0, 2, 3, 15, 16 or 24 bytes by version.
// Nothing when the header is refused or a record runs past the end (no partial list).
std::optional<std::vector<TerrainObject>> read_terrain_objects_bytes(std::span<const std::uint8_t> file,
                                                                      const orv::bmd::ChainCipher& cipher);

// The file read through the overlay and the case-insensitive lookup, with the configured cipher.
std::optional<std::vector<TerrainObject>> read_terrain_objects(const std::filesystem::path& file);

}  // namespace orv::terrain
