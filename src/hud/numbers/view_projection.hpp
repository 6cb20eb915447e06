#pragma once
// The world camera's projection worked out once for a frame: the labels and the floating numbers
// project hundreds of points each frame, and inverting the camera for every one of them cost more
// than the rest of their work. Gives the same points as engine::world_to_viewport.
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace orv::hud {

class ViewProjection {
 public:
  ViewProjection(const engine::ComputedCamera& camera, const engine::GlobalTransform& camera_transform);

  // Logical viewport coordinates (top-left origin, y down) of a world point; nothing behind the
  // camera, beyond its depth range, or while the camera is not valid.
  std::optional<glm::vec2> operator()(glm::vec3 world_position) const;

 private:
  bool valid_ = false;
  glm::mat4 clip_from_world_{1.0f};
  glm::vec2 size_{0.0f};
  glm::vec2 origin_{0.0f};
};

}  // namespace orv::hud
