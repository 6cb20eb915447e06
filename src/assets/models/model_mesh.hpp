#pragma once
// From BMD meshes to engine meshes: posed corner arrays become a mesh the model systems rewrite
// every frame, and each part of a composite model gets the bone matrices it is posed with.
#include "assets/models/animated.hpp"
#include "engine/render/scene/mesh.hpp"
#include "orv/models/skinning.hpp"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace orv::assets {

// A triangle list without indices from posed corner arrays, every corner coloured white. The
// mesh stays on the CPU side, so its attributes can be replaced at any later frame (the model
// update rewrites it indexed: each distinct corner once, see corner_table.hpp).
engine::Mesh write_mesh_vertices(const bmd::PosedMesh& posed);
engine::Mesh write_mesh_vertices(bmd::PosedMesh&& posed);

// The bone matrices of one part at an action and frame:
//   linked to a bearer's bone: bearer[bone] (the identity when out of range) x the offset, times
//     each of its own model's bones posed there (a model without bones gets that matrix alone,
//     so its vertices still follow the bone);
//   with its own skeleton: its own bones posed there;
//   otherwise a copy of the bearer's bones.
std::vector<glm::mat4> bone_link_transform(const ModelPart& part, std::span<const glm::mat4> bearer,
                                           std::size_t action, float frame);

// The same for per-frame use: a part that shares the bearer's bones gets the bearer's list
// itself; the others are posed into `scratch`, whose memory is reused.
std::span<const glm::mat4> part_bones(const ModelPart& part, std::span<const glm::mat4> bearer, std::size_t action,
                                      float frame, std::vector<glm::mat4>& scratch);

}  // namespace orv::assets
