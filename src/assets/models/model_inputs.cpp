/*
 * Reads the map, part frames and camera pose for the model systems through optional hooks and
 * queries, keeping no state between calls.
 */
#include "assets/models/model_inputs.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"

namespace orv::assets {

std::optional<ModelGround> read_model_ground(engine::World& world) {
  const ModelGroundSource* source = world.get_resource<ModelGroundSource>();
  if (!source || !source->read) return std::nullopt;
  return source->read(world);
}

PartFrame part_frame(const PartFrames* frames, const ModelPart& part, const Animated& model, float elapsed_secs) {
  if (frames && frames->next) return frames->next(part, model, elapsed_secs);
  return {model.action, model.frame};
}

glm::quat rotation_of(const glm::mat4& m) {
  glm::mat3 r(m);
  // quat_cast needs unit axes, so each column loses its scale; a zero column is left alone to
  // avoid dividing by zero.
  for (int i = 0; i < 3; ++i) {
    const float l = glm::length(r[i]);
    if (l > 0.0f) r[i] /= l;
  }
  return glm::normalize(glm::quat_cast(r));
}

std::optional<glm::mat4> view_camera(engine::World& world) {
  std::optional<glm::mat4> best;
  std::int32_t order = 0;
  for (auto [e, camera, global] :
       world.query<const engine::Camera, const engine::GlobalTransform>(engine::With<engine::Camera3d>{})) {
    if (!camera.is_active) continue;
    // The strict comparison keeps the first camera found on a tie: orders 2, 0, 0 pick the second.
    if (!best || camera.order < order) {
      best = global.matrix;
      order = camera.order;
    }
  }
  return best;
}

}  // namespace orv::assets
