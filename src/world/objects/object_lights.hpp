#pragma once
// Object lights baked into the terrain's light grid when a map is built, and the lights handed on
// to the per-frame light systems (flickering lights) and to the torch flames.
#include "world/objects/object_tables.hpp"
#include "world/objects/placement.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace orv::world {

// A light that changes over time, kept with the built map in creation order.
struct FlickerLight {
  std::uint32_t kind = 0;
  float a = 0.0f, b = 0.0f, c = 0.0f;
  float param = 0.0f;
  glm::vec3 position{0.0f};  // world units
  glm::vec3 colour{0.0f};
  float angle_z = 0.0f;  // the owning object's angle about z, degrees
  float radius = 0.0f;   // tiles
  bool animated_only = false;  // not baked: drawn only by the enhanced look's frame lights
};

// Where a torch flame burns, with the owning object's angles (degrees).
struct TorchPoint {
  glm::vec3 position{0.0f};
  glm::vec3 angles{0.0f};
};

// The mean strength a light is baked at: kind 0 a, 1 c, 2 (a + b) / 2, 3 (b + c) / 2 / a.
float baked_strength(std::uint32_t kind, float a, float b, float c);

// Adds a round light to the grid (256 x 256 cells, index row * 256 + column): every cell whose
// integer corner lies closer than the radius (tiles) to the centre (world units) gains
// colour * (R - d) / R per channel, no channel going below 0. Clipped to the grid.
void bake_round_light(std::span<glm::vec3> grid, glm::vec3 centre, float radius, glm::vec3 colour);

struct ObjectLightsResult {
  std::vector<FlickerLight> flickers;
  std::vector<TorchPoint> torches;
  std::size_t flashing = 0;  // flickering lights of kind 3
};

// Every light row of every object, in list and table order: steady rows baked into the grid,
// changing rows handed on as flickering lights, torch rows as torch points. Logs the count of
// flashing lights when there are any.
ObjectLightsResult bake_object_lights(std::span<glm::vec3> light_grid, std::span<const PlacedObject> objects,
                                      std::uint32_t folder);

}  // namespace orv::world
