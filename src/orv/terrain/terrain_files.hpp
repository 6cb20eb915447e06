#pragma once
// Loading a map's terrain files from its folder in the game data.
#include "orv/terrain/terrain.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace orv::terrain {

// The keys of the terrain files from the settings; nothing (logged) when a setting is malformed.
std::optional<TerrainKeys> terrain_keys_from_settings();

// "EncTerrain{N}.att" read and deciphered; nothing when missing or refused.
std::optional<std::vector<std::uint8_t>> read_terrain_attributes(const std::filesystem::path& file);

// The four files of a map: "TerrainHeight.OZB", "TerrainLight.OZJ", "EncTerrain{N}.map" and
// "EncTerrain{N}.att" in the folder. Nothing when a required file is missing or refused (the
// reason is logged); a missing or odd light image gives white light.
std::optional<Terrain> load_terrain(const std::filesystem::path& folder, int number);

}  // namespace orv::terrain
