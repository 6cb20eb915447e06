#pragma once
// Posing only some bones of a model: a caller that needs one bone's matrix (a part hung on it)
// poses that bone and the slots before it, which hold all its parents, or only its parent chain.
#include "orv/models/posing.hpp"

namespace orv::bmd {

// bone_matrices_into for slots 0..last (fewer when the model has fewer): the same matrices as a
// full pose gives for those slots.
void bone_matrices_through(std::vector<glm::mat4>& out, std::size_t last, const BmdModel& model, std::size_t action,
                           float frame, const PoseBlend& blend = {}, const PoseTurn& turn = {},
                           std::span<const BoneOverride> overrides = {});

// One slot's matrix exactly as the full pose gives it, read from the posed matrices of the slots
// before it (only its parent's is read, so a caller may pose just the chain of one bone, parents
// first). The slot is below the model's slot count; `arc` is sample_bone_key's.
glm::mat4 pose_bone_slot(const BmdModel& model, std::size_t slot, std::span<const glm::mat4> posed, std::size_t action,
                         float frame, const PoseBlend& blend = {}, const PoseTurn& turn = {},
                         std::span<const BoneOverride> overrides = {}, KeyArc* arc = nullptr);

}  // namespace orv::bmd
