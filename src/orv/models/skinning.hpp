#pragma once
// Skinning on the processor: a mesh expanded per triangle corner and moved by its bones.
#include "orv/models/bmd_model.hpp"

#include <glm/mat4x4.hpp>

#include <span>
#include <utility>
#include <vector>

namespace orv::bmd {

// One entry per corner in each list; corners are never merged.
struct PosedMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
};

// A bone index with bit 15 set or past the matrices uses the identity; a vertex, normal or
// texture-coordinate index past its list gives zeros; a normal of no length becomes (0, 0, 0).
PosedMesh pose_mesh_vertices(const BmdMesh& mesh, std::span<const glm::mat4> bones);
// The same into a caller's buffers, which keep their memory between frames.
void pose_mesh_vertices_into(PosedMesh& out, const BmdMesh& mesh, std::span<const glm::mat4> bones);
// The same for a list of the mesh's corners in place of all of them (one entry per listed corner),
// so a caller drawing indexed poses each distinct corner once. `top` holds the largest index of
// each kind among them, as `BmdMesh::corner_max` does for the mesh's own.
void pose_corners_into(PosedMesh& out, const BmdMesh& mesh, std::span<const glm::mat4> bones,
                       std::span<const MeshCorner> corners, MeshCorner top);

// Lowest and highest posed vertex height (z) times scale over all meshes, starting from the given
// values; NaN heights change neither.
std::pair<float, float> posed_height_range(std::span<const BmdMesh> meshes, std::span<const glm::mat4> bones,
                                           float scale, float lowest, float highest);

}  // namespace orv::bmd
