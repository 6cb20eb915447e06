#pragma once
// The program's own map objects (market pieces and the wasteland gate) and the choice between
// the old and the new gate set by whether the newer gate model is installed.
#include "orv/terrain/terrain.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orv::worlds {

// A built-in placement: tile coordinates, yaw in degrees, map, object kind, scale.
struct ExtraPlacement {
  float x = 0.0f;
  float y = 0.0f;
  float yaw = 0.0f;
  std::uint16_t map = 0;
  std::uint16_t kind = 0;
  float scale = 1.0f;
};

// A placed object: world position, rotation angles in degrees about x, y and z, scale, kind.
struct PlacedObject {
  glm::vec3 position{0.0f};
  glm::vec3 angles{0.0f};
  float scale = 1.0f;
  std::uint16_t kind = 0;
};

// The old (ice) gate set, used only without the new gate model, and the new gate set.
std::span<const ExtraPlacement> old_gate_set();
std::span<const ExtraPlacement> new_gate_set();

// The model file of one of the program's own object kinds (24100..24108).
std::optional<std::string_view> own_object_model_file(std::uint16_t kind);

// Whether the kind's model file is in the game-data folder, or else in the overlay.
bool market_model_exists(std::uint16_t kind);

// The extra objects of a map, standing on its terrain; logs each gate it places.
std::vector<PlacedObject> pick_gate_model(std::uint16_t map, const orv::terrain::Terrain& terrain);
// The same with the new gate model's presence given.
std::vector<PlacedObject> pick_gate_model_with(std::uint16_t map, const orv::terrain::Terrain& terrain,
                                               bool new_model);

}  // namespace orv::worlds
