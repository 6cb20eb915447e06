/*
 * Places the orbit camera and turns the window cursor into a ground point or a ground heading.
 * cursor_in_window gives physical pixels, which cursor_ground_direction divides back to logical
 * ones before it applies the canvas placement. cursor_ground_point builds a ray from its screen
 * point and leaves the search to ray_ground_point, which marches it against the caller's height
 * function.
 */
#include "player_core/screen_geometry.hpp"

#include "shell/switches.hpp"
#include "touch_core/touch.hpp"
#include "upright_core/upright.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv::player {
namespace {

// The rotation whose -z axis points along dir, with +z as the up direction.
glm::quat look_to(glm::vec3 dir) {
  dir = glm::normalize(dir);
  // A nearly vertical direction is almost parallel to +z, which would leave the look rotation
  // without a usable side axis, so +y is the up direction there.
  const glm::vec3 up = std::fabs(dir.z) > 0.9999f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::quatLookAtRH(dir, up);
}

// The axis flattened onto the ground at length 1. A vertical or non-finite axis gives zero, so its
// term drops out of the heading and nothing is divided by zero.
glm::vec2 ground_axis(glm::vec3 axis) {
  const glm::vec2 g{axis.x, axis.y};
  const float length = glm::length(g);
  if (!(length > 0.0f) || !std::isfinite(length)) return glm::vec2(0.0f);
  return g / length;
}

}  // namespace

engine::Transform orbit_camera_transform(glm::vec3 target, float yaw, float d) {
  const float c = std::cos(yaw), s = std::sin(yaw);
  engine::Transform t;
  // With yaw 0 and d 1000 the camera stands at target + (1000, 0, 850).
  t.translation = target + glm::vec3(d * c, d * s, d - 150.0f);
  // The horizontal factor is negative, so the view runs against the offset above, back toward the
  // target.
  t.rotation = look_to({kCameraPitch * c, kCameraPitch * s, -0.6626201f});
  return t;
}

std::optional<glm::vec2> cursor_in_window(const engine::Window& window) {
  if (!window.cursor_position) return std::nullopt;
  // The window keeps the cursor in logical pixels.
  const double k = window.resolution.effective_scale();
  const double x = static_cast<double>(window.cursor_position->x) * k;
  const double y = static_cast<double>(window.cursor_position->y) * k;
  // The right and bottom edges are already outside. The negated test also refuses NaN, which fails
  // each comparison.
  if (!(x >= 0.0 && x < static_cast<double>(window.resolution.physical_width) && y >= 0.0 &&
        y < static_cast<double>(window.resolution.physical_height))) {
    return std::nullopt;
  }
  return glm::vec2(static_cast<float>(x), static_cast<float>(y));
}

// The first sample, i = 0, is the ray's own start. World (x, y, z) becomes map (x, -z) with y as
// the height. The result is the sample itself, not refined, so it can lie up to one step past the
// crossing, and its height is the ray's, not the terrain's.
std::optional<GroundPoint> ray_ground_point(const engine::Ray3d& ray, const HeightAt& height) {
  for (int i = 0; i < 1000; ++i) {
    const float t = 20.0f * static_cast<float>(i);
    const glm::vec3 p = ray.point_at(t);
    const float x = p.x, y = -p.z, h = p.y;
    if (height(x, y) >= h) return GroundPoint{x, y, h};
  }
  return std::nullopt;
}

std::optional<GroundPoint> cursor_ground_point(const engine::ComputedCamera& camera,
                                               const engine::GlobalTransform& camera_transform, const HeightAt& height,
                                               glm::vec2 screen_point) {
  auto ray = engine::viewport_to_world(camera, camera_transform, screen_point);
  if (!ray) return std::nullopt;
  return ray_ground_point(*ray, height);
}

std::optional<GroundHeading> cursor_ground_direction(const engine::Window& window, CanvasPlacement canvas,
                                                     glm::quat r) {
  auto physical = cursor_in_window(window);
  if (!physical) return std::nullopt;
  const glm::vec2 logical = *physical / window.resolution.effective_scale();
  const float s = canvas.scale > 0.0f ? canvas.scale : 1.0f;
  const glm::vec2 u{(logical.x - canvas.x) / s, (logical.y - canvas.y) / s};
  // With scale 2 and the canvas at (0, 0), logical (800, 200) becomes u = (400, 100), so v = 100,
  // a = 80 and b = 80. Only the lower side is clamped; b grows upward.
  const float v = std::min(u.y, 480.0f);
  const float a = u.x - 320.0f, b = 180.0f - v;
  // Both axes are flattened and brought back to length 1, so the camera's tilt does not shorten
  // the forward part against the sideways one.
  const glm::vec2 right = ground_axis(r * glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::vec2 forward = ground_axis(r * glm::vec3(0.0f, 0.0f, -1.0f));
  return GroundHeading{a * right + b * forward, v};
}

bool phone_layout_on() { return shell::orv_phone().set; }

bool compact_touch_view(const engine::Window& window) {
  if (!touch::touch_active()) return false;
  const float k = window.resolution.effective_scale();
  const float height = static_cast<float>(window.resolution.physical_height) / k;
  // Outside the upright layout the window's height alone decides. In it, a window 800 wide and
  // 1000 high gives 450 and counts as compact, while the wide flag gives 600 and does not.
  if (!upright::upright_on()) return height < 460.0f;
  const float width = static_cast<float>(window.resolution.physical_width) / k;
  // std::round takes halves away from zero; fmin keeps the rounded width when the height is NaN.
  const float view = std::fmin(height, std::round(width * (upright::upright_wide() ? 0.75f : 0.5625f)));
  return view < 460.0f;
}

}  // namespace orv::player
