/*
 * Turns posed corner arrays into engine meshes and chooses the bone matrices each part is posed
 * with, reusing the caller's buffers where it can.
 */
#include "assets/models/model_mesh.hpp"

#include "orv/models/posing.hpp"

namespace orv::assets {

engine::Mesh write_mesh_vertices(const bmd::PosedMesh& posed) {
  return write_mesh_vertices(bmd::PosedMesh(posed));
}

engine::Mesh write_mesh_vertices(bmd::PosedMesh&& posed) {
  engine::Mesh mesh;
  // Sized before positions is moved from, since the count is gone afterwards.
  mesh.colors.assign(posed.positions.size(), glm::vec4(1.0f));
  mesh.positions = std::move(posed.positions);
  mesh.normals = std::move(posed.normals);
  mesh.uv0 = std::move(posed.uvs);
  return mesh;
}

// The result views either bearer or scratch, so it lasts only while that storage is unchanged;
// bearer must not view scratch, which posing overwrites.
std::span<const glm::mat4> part_bones(const ModelPart& part, std::span<const glm::mat4> bearer, std::size_t action,
                                      float frame, std::vector<glm::mat4>& scratch) {
  switch (link_kind(part)) {
    case LinkKind::SharesBearer: return bearer;
    case LinkKind::OwnSkeleton:
      if (part.model) bmd::bone_matrices_into(scratch, *part.model, action, frame);
      else scratch.clear();
      return scratch;
    case LinkKind::Linked: break;
  }
  const glm::mat4 bone = part.link->bone < bearer.size() ? bearer[part.link->bone] : glm::mat4(1.0f);
  const glm::mat4 link = bone * part.link->offset;
  if (part.model) bmd::bone_matrices_into(scratch, *part.model, action, frame);
  else scratch.clear();
  if (scratch.empty()) {
    scratch.push_back(link);
    return scratch;
  }
  // The rightmost matrix acts first: a vertex takes its own bone, then the offset, then the
  // bearer's bone.
  for (glm::mat4& m : scratch) m = link * m;
  return scratch;
}

std::vector<glm::mat4> bone_link_transform(const ModelPart& part, std::span<const glm::mat4> bearer,
                                           std::size_t action, float frame) {
  std::vector<glm::mat4> scratch;
  const std::span<const glm::mat4> bones = part_bones(part, bearer, action, frame, scratch);
  // Equal addresses mean scratch already holds the result; otherwise the bearer's list is copied.
  if (bones.data() == scratch.data()) return scratch;
  return {bones.begin(), bones.end()};
}

}  // namespace orv::assets
