#pragma once
// The hero camera's placement and the cursor's geometry: where the cursor is in the window, which
// ground point lies under it, and which ground direction it points to from the canvas centre.
// Transforms here are in the map frame (x, y on the ground, z up); the camera is a child of the
// map root, which turns the map frame into the engine's y-up world.
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>

namespace orv::player {

inline constexpr float kCameraPitch = -0.7489557f;  // the fixed downward pitch, radians

// The camera at target + (d cos yaw, d sin yaw, d - 150), looking 41.5 degrees down toward it.
engine::Transform orbit_camera_transform(glm::vec3 target, float yaw, float distance);

// The cursor in physical pixels while it lies inside the window.
std::optional<glm::vec2> cursor_in_window(const engine::Window& window);

// Ground height at a map point (x, y).
using HeightAt = std::function<float(float, float)>;
struct GroundPoint {
  float x = 0.0f, y = 0.0f, height = 0.0f;
};
// The first point, in 20-unit steps (at most 1000), where the camera's ray through the logical
// screen point passes under the terrain. `camera_transform` is the camera's global transform (the
// engine's y-up frame).
std::optional<GroundPoint> cursor_ground_point(const engine::ComputedCamera& camera,
                                               const engine::GlobalTransform& camera_transform, const HeightAt& height,
                                               glm::vec2 screen_point);
// The same for a ray already at hand (world frame, y up).
std::optional<GroundPoint> ray_ground_point(const engine::Ray3d& ray, const HeightAt& height);

// The canvas placement of the 640 x 480 interface in logical pixels.
struct CanvasPlacement {
  float scale = 1.0f, x = 0.0f, y = 0.0f;
};
struct GroundHeading {
  glm::vec2 direction{0.0f};  // map frame
  float canvas_y = 0.0f;      // at most 480
};
// The cursor's offset from the canvas point (320, 180) turned into the ground plane by the
// camera's rotation (map frame); none while the cursor is outside the window.
std::optional<GroundHeading> cursor_ground_direction(const engine::Window& window, CanvasPlacement canvas,
                                                     glm::quat camera_rotation);

// ORV_PHONE present (any value, an empty one too) forces the phone layout; read once, at first use.
bool phone_layout_on();

// The touch layout shows a game view under 460 logical pixels high: the window's height, in the
// upright layout no more than its width x 0.75 (UI-scale flag set) or x 0.5625, rounded. False
// while the touch controls are not in force.
bool compact_touch_view(const engine::Window& window);

}  // namespace orv::player
