#pragma once
// Posing only the first bones of a model: a caller that needs one bone's matrix (a part hung on
// it) poses that bone and the slots before it, which hold all its parents.
#include "orv/posing.hpp"

namespace orv::bmd {

// bone_matrices_into for slots 0..last (fewer when the model has fewer): the same matrices as a
// full pose gives for those slots.
void bone_matrices_through(std::vector<glm::mat4>& out, std::size_t last, const BmdModel& model, std::size_t action,
                           float frame, const PoseBlend& blend = {}, const PoseTurn& turn = {},
                           std::span<const BoneOverride> overrides = {});

}  // namespace orv::bmd
