/*
 * Drives the lights hung on model bones from one query per frame. The camera matrix, the clock and
 * one shared sine pulse are read first; each light then finds its model through its parent link,
 * takes its place from the posed bone, and has its rotation, scale and colour rewritten. The bone
 * pose is kept between consecutive lights of the same parent, so a model with several lights is
 * normally posed once.
 */
#include "assets/models/bone_lights.hpp"

#include "assets/models/animated.hpp"
#include "assets/models/model_inputs.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/posing.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace orv::assets {

void bone_light_flicker(engine::World& world) {
  const std::optional<glm::mat4> camera = view_camera(world);
  if (!camera) return;
  const glm::quat camera_turn = rotation_of(*camera);
  const engine::Time* time = world.get_resource<engine::Time>();
  const float ms = (time ? time->elapsed_secs : 0.0f) * 1000.0f;
  const float pulse = std::sin(0.002f * ms);
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();

  struct Posed {
    engine::Entity model = engine::Entity::null();
    std::vector<glm::mat4> bones;
  };
  Posed& posed = world.local<Posed>();
  // The scratch outlives the call, so the key is cleared to keep last frame's bones from passing
  // as this frame's pose.
  posed.model = engine::Entity::null();
  for (auto [entity, light, child_of, transform, material] :
       world.query<const BoneLight, const engine::ChildOf, engine::Transform,
                   const engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    const engine::Entity parent = child_of.parent;
    const Animated* model = world.get<Animated>(parent);
    if (!model) continue;
    const Fade* fade = world.get<Fade>(parent);
    const float alpha = fade ? fade->current : 1.0f;
    const engine::Visibility shown = fade && fade->current < 0.01f ? engine::Visibility::Hidden
                                                                    : engine::Visibility::Inherited;
    world.set_if_neq(entity, shown);

    if (posed.model != parent) {
      posed.model = parent;
      posed.bones.clear();
      if (model->model) bmd::bone_matrices_into(posed.bones, *model->model, model->action, model->frame, pose_blend(*model));
      apply_root(model->root, posed.bones);
    }
    if (light.bone >= posed.bones.size()) continue;

    transform.translation = glm::vec3(posed.bones[light.bone] * glm::vec4(light.offset, 1.0f));
    const engine::GlobalTransform* parent_global = world.get<engine::GlobalTransform>(parent);
    const glm::quat parent_turn = parent_global ? rotation_of(parent_global->matrix) : glm::quat(1, 0, 0, 0);
    const float spin = glm::radians(light.spin * ms / 1000.0f);
    // The child inherits its parent's turn, so the inverse cancels it and leaves the camera's
    // turn. The spin is applied first, in the mesh's own plane.
    transform.rotation = glm::inverse(parent_turn) * camera_turn * glm::angleAxis(spin, glm::vec3(0, 0, 1));
    const engine::Transform* parent_place = world.get<engine::Transform>(parent);
    // Dividing by the parent's scale cancels it: size 10 under scale 2 is stored as 5. The floor
    // of 0.01 prevents division by zero.
    const float s = std::max(parent_place ? parent_place->scale.x : 1.0f, 0.01f);
    transform.scale = glm::vec3(light.size.x / s, light.size.y / s, 1.0f);

    if (!materials) continue;
    engine::StandardMaterial* m = materials->get_mut(material.material);
    if (!m) continue;
    // With amplitude 0.3 and base 0.7 the strength swings between 0.4 and 1.0.
    const float k = light.amplitude * pulse + light.base;
    m->base_color = engine::Color{light.colour[0] * k * alpha, light.colour[1] * k * alpha,
                                  light.colour[2] * k * alpha, 1.0f};
  }
}

}  // namespace orv::assets
