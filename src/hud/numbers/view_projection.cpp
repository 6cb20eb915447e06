/*
 * Projects world points to logical window pixels, with the costly matrix inverse taken once in the
 * constructor; an object is therefore good only for the camera state it was built from.
 */
#include "hud/numbers/view_projection.hpp"

#include <glm/matrix.hpp>

namespace orv::hud {

ViewProjection::ViewProjection(const engine::ComputedCamera& camera, const engine::GlobalTransform& camera_transform)
    : valid_(camera.valid) {
  if (!valid_) return;
  clip_from_world_ = camera.clip_from_view * glm::inverse(camera_transform.matrix);
  size_ = camera.logical_viewport_size();
  origin_ = glm::vec2(camera.viewport_position) / camera.target_scale_factor;
}

std::optional<glm::vec2> ViewProjection::operator()(glm::vec3 world_position) const {
  if (!valid_) return std::nullopt;
  const glm::vec4 clip = clip_from_world_ * glm::vec4(world_position, 1.0f);
  if (clip.w <= 0.0f) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  if (ndc.z < 0.0f || ndc.z > 1.0f) return std::nullopt;
  // Maps -1..1 to the viewport, then flips y: ndc (0, 0.5) in an 800 by 600 viewport gives (400,
  // 150).
  glm::vec2 p = (glm::vec2(ndc) + 1.0f) * 0.5f * size_;
  p.y = size_.y - p.y;
  return p + origin_;
}

}  // namespace orv::hud
