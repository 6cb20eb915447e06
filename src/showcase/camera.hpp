#pragma once
// The showcase's camera: the game's main camera (the one with OrbitCam) frames the figure from a fixed direction at the distance, rise and
// look point of loader.txt, over a near-black clear.
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <glm/vec3.hpp>

#include <optional>

namespace orv::showcase {

// The orbit camera's placement: at point + (d cos yaw, d sin yaw, d - 150), looking 41.5 degrees
// down along (-0.7489557 cos yaw, -0.7489557 sin yaw, -0.6626201), +z up.
engine::Transform orbit_camera_transform(glm::vec3 point, float yaw, float distance);

// Where the camera stands to frame a figure at `figure` (map coordinates, z up).
engine::Transform follow_placement(glm::vec3 figure, float zoom, float rise, float lift);

// The camera the showcase places: the one camera with OrbitCam; none when no camera or two
// carry it.
std::optional<engine::Entity> showcase_camera(engine::World& world);

// After each frame while the showcase runs on a built map: the figure framed in the map's
// frame, placed through the map root's turn.
void follow_figure(engine::World& world);

}  // namespace orv::showcase
