#pragma once
// The showcase's camera: the game's main camera (the one with OrbitCam) frames the figure from a
// fixed direction at the distance, rise and look point of loader.txt, over a near-black clear.
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <glm/vec3.hpp>

namespace orv::showcase {

// The orbit camera's placement: at point + (d cos yaw, d sin yaw, d - 150), looking 41.5 degrees
// down along (-0.7489557 cos yaw, -0.7489557 sin yaw, -0.6626201), +z up.
engine::Transform orbit_camera_transform(glm::vec3 point, float yaw, float distance);

// Where the camera stands to frame a figure at `figure` (map coordinates, z up).
engine::Transform follow_placement(glm::vec3 figure, float zoom, float rise, float lift);

// After each frame while the showcase runs on a built map.
void follow_figure(engine::World& world);

}  // namespace orv::showcase
