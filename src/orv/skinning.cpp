#include "orv/skinning.hpp"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::bmd {
namespace {

static_assert(sizeof(glm::vec3) == 12 && sizeof(glm::vec4) == 16 && sizeof(glm::mat4) == 64);

// Each distinct vertex and normal is moved once; the corners then only gather. Models share a
// vertex between several corners, so this does a third or less of the matrix work. The moved
// values are kept as 16-byte rows so the gather copies each with one load and one store.
struct Scratch {
  std::vector<glm::vec4> positions;
  std::vector<glm::vec4> normals;
};

const glm::mat4 kIdentity(1.0f);

const glm::mat4& bone_of(std::uint16_t bone, std::span<const glm::mat4> bones) {
  if ((bone & 0x8000u) != 0 || bone >= bones.size()) return kIdentity;
  return bones[bone];
}

void move_vertices(Scratch& s, const BmdMesh& mesh, std::span<const glm::mat4> bones) {
  s.positions.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const BmdVertex& v = mesh.vertices[i];
    const glm::mat4& m = bone_of(v.bone, bones);
    s.positions[i] = m[0] * v.position.x + m[1] * v.position.y + m[2] * v.position.z + m[3];
  }
}

void move_normals(Scratch& s, const BmdMesh& mesh, std::span<const glm::mat4> bones) {
  s.normals.resize(mesh.normals.size());
  for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
    const BmdNormal& n = mesh.normals[i];
    const glm::mat4& m = bone_of(n.bone, bones);
    const glm::vec4 v = m[0] * n.normal.x + m[1] * n.normal.y + m[2] * n.normal.z;
    const float inv = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    s.normals[i] = std::isfinite(inv) && inv > 0.0f ? v * inv : glm::vec4(0.0f);
  }
}

// A corner whose vertex index is out of range poses the origin with bone 0.
glm::vec3 stray_position(std::span<const glm::mat4> bones) {
  return bones.empty() ? glm::vec3(0.0f) : glm::vec3(bones[0][3]);
}

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// Copies the x, y, z of a 16-byte row into a packed 12-byte slot. With SSE the copy is one
// 16-byte store whose last 4 bytes land in the next slot, which the next corner overwrites; the
// caller keeps the last corner of a list off this path.
inline void put_xyz_spill(glm::vec3* out, const glm::vec4& row) {
#if defined(__SSE2__)
  _mm_storeu_ps(&out->x, _mm_loadu_ps(&row.x));
#else
  *out = glm::vec3(row);
#endif
}

}  // namespace

void pose_mesh_vertices_into(PosedMesh& out, const BmdMesh& mesh, std::span<const glm::mat4> bones) {
  Scratch& s = scratch();
  move_vertices(s, mesh, bones);
  move_normals(s, mesh, bones);
  const std::size_t n = mesh.corners.size();
  out.positions.resize(n);
  out.normals.resize(n);
  out.uvs.resize(n);
  if (n == 0) return;
  const std::size_t nv = s.positions.size(), nn = s.normals.size(), nt = mesh.uvs.size();
  const MeshCorner& top = mesh.corner_max;
  if (top.vertex < nv && top.normal < nn && top.uv < nt) {
    const MeshCorner* c = mesh.corners.data();
    const glm::vec4* positions = s.positions.data();
    const glm::vec4* normals = s.normals.data();
    const glm::vec2* uvs = mesh.uvs.data();
    glm::vec3* op = out.positions.data();
    glm::vec3* on = out.normals.data();
    glm::vec2* ou = out.uvs.data();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const MeshCorner k = c[i];
      put_xyz_spill(op + i, positions[k.vertex]);
      put_xyz_spill(on + i, normals[k.normal]);
      ou[i] = uvs[k.uv];
    }
    const MeshCorner last = c[n - 1];
    op[n - 1] = glm::vec3(positions[last.vertex]);
    on[n - 1] = glm::vec3(normals[last.normal]);
    ou[n - 1] = uvs[last.uv];
    return;
  }
  const glm::vec3 stray = stray_position(bones);
  for (std::size_t i = 0; i < n; ++i) {
    const MeshCorner& c = mesh.corners[i];
    out.positions[i] = c.vertex < nv ? glm::vec3(s.positions[c.vertex]) : stray;
    out.normals[i] = c.normal < nn ? glm::vec3(s.normals[c.normal]) : glm::vec3(0.0f);
    out.uvs[i] = c.uv < nt ? mesh.uvs[c.uv] : glm::vec2(0.0f);
  }
}

PosedMesh pose_mesh_vertices(const BmdMesh& mesh, std::span<const glm::mat4> bones) {
  PosedMesh out;
  pose_mesh_vertices_into(out, mesh, bones);
  return out;
}

std::pair<float, float> posed_height_range(std::span<const BmdMesh> meshes, std::span<const glm::mat4> bones,
                                           float scale, float lowest, float highest) {
  Scratch& s = scratch();
  for (const BmdMesh& mesh : meshes) {
    move_vertices(s, mesh, bones);
    const std::size_t nv = s.positions.size();
    const float stray = stray_position(bones).z;
    for (const MeshCorner& c : mesh.corners) {
      const float h = (c.vertex < nv ? s.positions[c.vertex].z : stray) * scale;
      if (h > highest) highest = h;
      if (h < lowest) lowest = h;
    }
  }
  return {lowest, highest};
}

}  // namespace orv::bmd
