#pragma once
// The arrow ribbons of the hand-bone effect's third variant, apart from the model read so they
// can be shown any model.
#include "effects/machinery/scene.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "orv/models/bmd_model.hpp"

#include <glm/vec3.hpp>

#include <cstdint>

namespace orv::effects {

// One swirling ribbon per bone 1, 2, 3, 4, 6, 7, 8, 9 the model has, from the hand point plus
// the bone's point (posed at its first action, frame 0.3 x age) turned by the owner.
void push_arrow_joints(Scene& scene, const bmd::BmdModel& model, std::int32_t age, glm::vec3 hand,
                       engine::Entity owner, const engine::Transform& owner_place);

}  // namespace orv::effects
