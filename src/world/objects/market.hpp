#pragma once
// The market square of map 2, which the map's objects file does not hold: stalls, signs, shelves,
// wall racks and display items, added to the object list after the file is read.
#include "orv/terrain/terrain.hpp"
#include "world/objects/placement.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::world {

enum class MarketKind : std::uint32_t { stand = 0, wall = 1 };

// A market piece before its model is measured.
struct MarketPlacement {
  glm::vec3 position{0.0f};  // z is the terrain height there
  glm::vec3 angles{0.0f};    // degrees
  float scale = 1.0f;
  std::uint16_t type = 0;
  MarketKind kind = MarketKind::stand;
  float extra0 = 0.0f;  // stand: height of the model's lowest point above the ground; wall: dx
  float extra1 = 0.0f;  // wall: dy
};

// The pieces of tables A, B, C and D in that order; the crest (type 24105) only when its model is
// installed.
std::vector<MarketPlacement> market_placements(const orv::terrain::Terrain& terrain, bool crest_installed);

// The model's posed vertices turned by the placement's rotation and scaled.
std::vector<glm::vec3> placed_vertices(std::span<const glm::vec3> model_vertices, glm::vec3 angles_degrees,
                                       float scale);

// The offset that stands a piece on the ground (centred for types 24000..24038) or puts its back
// against the wall, from its turned and scaled vertices.
glm::vec3 market_offset(const MarketPlacement& placement, std::span<const glm::vec3> placed);

// The object-list entry of a piece: its position moved by the offset (none when the model is
// missing).
PlacedObject market_object(const MarketPlacement& placement, std::optional<glm::vec3> offset);

// The item a display-item type stands for.
struct DisplayItem {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::uint8_t level = 0;
};
std::optional<DisplayItem> display_item_for(std::uint16_t type);

}  // namespace orv::world
