#pragma once
// The map root as the world places it (its -90 degree turn about x brings the map's z-up frame
// into the world's y-up one), and how squarely a camera looks at a point of the map.
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace test_support {

inline engine::Transform map_root_placement() {
  return engine::Transform{glm::vec3(0.0f), glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f), glm::vec3(1.0f)};
}

// The cosine between the camera's view direction and the way from it to the map point (1: the
// point is in the middle of the view); the camera in the world's frame, the point in the map's.
inline float camera_aim(const engine::Transform& camera, const engine::Transform& root, glm::vec3 map_point) {
  const glm::vec3 point = root.translation + root.rotation * (root.scale * map_point);
  const glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  return glm::dot(glm::normalize(forward), glm::normalize(point - camera.translation));
}

}  // namespace test_support
