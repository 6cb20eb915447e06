#pragma once
// The rain of the Ombrath Court map (folder 10): water drips from the statues near the hero and
// from the people on the map, and the Frost Matron is lit blue.
#include "orv/terrain/terrain_objects.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects {

struct Scene;

inline constexpr std::uint32_t kOmbrathCourtFolder = 10;

// A statue's two drip points: bone 23 (upper) and bone 31 (lower) of the statue model.
using StatuePoints = std::pair<glm::vec3, glm::vec3>;

// The drip points of every statue (object type 2) in file order, the statue model posed as
// `bones`; nothing when the model has fewer than 32 bones. Records that are not finite are left
// out and counted in `refused`.
std::vector<StatuePoints> court_statue_points(std::span<const terrain::TerrainObject> objects,
                                              std::span<const glm::mat4> bones, std::size_t* refused = nullptr);

// One drop at `point`: draws four values, appended unless the sprite list is full.
void push_court_drop(Scene& scene, glm::vec3 point);

// Builds the statue list when the map folder turns 10, then drips once per due tick.
void rain_in_ombrath_court(engine::World& world);

}  // namespace orv::effects
