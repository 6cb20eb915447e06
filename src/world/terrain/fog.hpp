#pragma once
// The fog the 3D camera should show: the map's fog band pushed out by the eye's distance from the
// hero, the short black fog of map 30's castle area, or none.
#include "engine/render/scene/light.hpp"
#include "world/maps/map_records.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace orv::world {

struct FogInputs {
  bool in_world = false;            // the world screen shows
  const MapRecord* record = nullptr;  // the loaded map, if any
  std::optional<glm::vec3> hero;    // the hero's map position
  float eye_distance = 0.0f;        // camera to hero
  bool nofog = false;               // ORV_NOFOG
};

std::optional<engine::DistanceFog> wanted_fog(const FogInputs& in);
// Linear from start to end, the colour bytes taken as linear values.
engine::DistanceFog make_fog(float start, float end, std::array<std::uint8_t, 3> colour);
// Both linear with the same start, end and colour (a NaN compares unequal).
bool same_fog(const engine::DistanceFog& a, const engine::DistanceFog& b);

}  // namespace orv::world
