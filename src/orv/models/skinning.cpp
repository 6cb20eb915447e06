#include "orv/models/skinning.hpp"

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

namespace orv::bmd {
namespace {

static_assert(sizeof(glm::vec3) == 12 && sizeof(glm::vec4) == 16 && sizeof(glm::mat4) == 64);

// Each distinct vertex and normal is moved once; the corners then only gather. Models share a
// vertex between several corners, so this does a third or less of the matrix work. The moved
// values are kept as 16-byte rows, one load each in the gather.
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

// 1 / length, or 0 where that is not a finite positive number (a normal of no length).
inline float inverse_length(const glm::vec4& v) {
  const float inv = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return std::isfinite(inv) && inv > 0.0f ? inv : 0.0f;
}

void move_normals(Scratch& s, const BmdMesh& mesh, std::span<const glm::mat4> bones) {
  const std::size_t count = mesh.normals.size();
  s.normals.resize(count);
  glm::vec4* out = s.normals.data();
  for (std::size_t i = 0; i < count; ++i) {
    const BmdNormal& n = mesh.normals[i];
    const glm::mat4& m = bone_of(n.bone, bones);
    out[i] = m[0] * n.normal.x + m[1] * n.normal.y + m[2] * n.normal.z;
  }
  // Normalising is the costly part (a square root and a division each): four at a time.
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), inf = _mm_set1_ps(INFINITY);
  for (; i + 4 <= count; i += 4) {
    __m128 r0 = _mm_loadu_ps(&out[i].x), r1 = _mm_loadu_ps(&out[i + 1].x);
    __m128 r2 = _mm_loadu_ps(&out[i + 2].x), r3 = _mm_loadu_ps(&out[i + 3].x);
    __m128 x = _mm_mul_ps(r0, r0), y = _mm_mul_ps(r1, r1), z = _mm_mul_ps(r2, r2), w = _mm_mul_ps(r3, r3);
    _MM_TRANSPOSE4_PS(x, y, z, w);  // now x holds the four x*x, y the y*y, z the z*z
    const __m128 inv = _mm_div_ps(one, _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(x, y), z)));
    // Finite and positive; NaN fails both comparisons.
    const __m128 keep = _mm_and_ps(_mm_cmplt_ps(inv, inf), _mm_cmpgt_ps(inv, zero));
    // A dropped normal becomes exactly zero, even when its parts are not finite.
    auto lane = [](__m128 v, int k) {
      switch (k) {
        case 0: return _mm_shuffle_ps(v, v, 0x00);
        case 1: return _mm_shuffle_ps(v, v, 0x55);
        case 2: return _mm_shuffle_ps(v, v, 0xAA);
        default: return _mm_shuffle_ps(v, v, 0xFF);
      }
    };
    _mm_storeu_ps(&out[i].x, _mm_and_ps(_mm_mul_ps(r0, lane(inv, 0)), lane(keep, 0)));
    _mm_storeu_ps(&out[i + 1].x, _mm_and_ps(_mm_mul_ps(r1, lane(inv, 1)), lane(keep, 1)));
    _mm_storeu_ps(&out[i + 2].x, _mm_and_ps(_mm_mul_ps(r2, lane(inv, 2)), lane(keep, 2)));
    _mm_storeu_ps(&out[i + 3].x, _mm_and_ps(_mm_mul_ps(r3, lane(inv, 3)), lane(keep, 3)));
  }
#endif
  for (; i < count; ++i) {
    const float f = inverse_length(out[i]);
    out[i] = f > 0.0f ? out[i] * f : glm::vec4(0.0f);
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

// Copies the x, y, z of four 16-byte rows into four packed 12-byte slots: three 16-byte stores
// instead of four, which is what the gather is bound by.
inline void put_xyz4(glm::vec3* out, const glm::vec4& a, const glm::vec4& b, const glm::vec4& c, const glm::vec4& d) {
#if defined(__SSE2__)
  const __m128 ra = _mm_loadu_ps(&a.x), rb = _mm_loadu_ps(&b.x), rc = _mm_loadu_ps(&c.x), rd = _mm_loadu_ps(&d.x);
  float* o = &out->x;
  const __m128 ab = _mm_shuffle_ps(ra, rb, _MM_SHUFFLE(0, 0, 2, 2));  // a.z a.z b.x b.x
  _mm_storeu_ps(o, _mm_shuffle_ps(ra, ab, _MM_SHUFFLE(2, 0, 1, 0)));  // a.x a.y a.z b.x
  _mm_storeu_ps(o + 4, _mm_shuffle_ps(rb, rc, _MM_SHUFFLE(1, 0, 2, 1)));  // b.y b.z c.x c.y
  const __m128 cd = _mm_shuffle_ps(rc, rd, _MM_SHUFFLE(0, 0, 2, 2));  // c.z c.z d.x d.x
  _mm_storeu_ps(o + 8, _mm_shuffle_ps(cd, rd, _MM_SHUFFLE(2, 1, 2, 0)));  // c.z d.x d.y d.z
#else
  out[0] = glm::vec3(a);
  out[1] = glm::vec3(b);
  out[2] = glm::vec3(c);
  out[3] = glm::vec3(d);
#endif
}

}  // namespace

void pose_mesh_vertices_into(PosedMesh& out, const BmdMesh& mesh, std::span<const glm::mat4> bones) {
  pose_corners_into(out, mesh, bones, mesh.corners, mesh.corner_max);
}

void pose_corners_into(PosedMesh& out, const BmdMesh& mesh, std::span<const glm::mat4> bones,
                       std::span<const MeshCorner> corners, MeshCorner top) {
  Scratch& s = scratch();
  move_vertices(s, mesh, bones);
  move_normals(s, mesh, bones);
  const std::size_t n = corners.size();
  out.positions.resize(n);
  out.normals.resize(n);
  out.uvs.resize(n);
  const std::size_t nv = s.positions.size(), nn = s.normals.size(), nt = mesh.uvs.size();
  if (top.vertex < nv && top.normal < nn && top.uv < nt) {
    const MeshCorner* c = corners.data();
    const glm::vec4* positions = s.positions.data();
    const glm::vec4* normals = s.normals.data();
    const glm::vec2* uvs = mesh.uvs.data();
    glm::vec3* op = out.positions.data();
    glm::vec3* on = out.normals.data();
    glm::vec2* ou = out.uvs.data();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const MeshCorner k0 = c[i], k1 = c[i + 1], k2 = c[i + 2], k3 = c[i + 3];
      put_xyz4(op + i, positions[k0.vertex], positions[k1.vertex], positions[k2.vertex], positions[k3.vertex]);
      put_xyz4(on + i, normals[k0.normal], normals[k1.normal], normals[k2.normal], normals[k3.normal]);
      ou[i] = uvs[k0.uv];
      ou[i + 1] = uvs[k1.uv];
      ou[i + 2] = uvs[k2.uv];
      ou[i + 3] = uvs[k3.uv];
    }
    for (; i < n; ++i) {
      const MeshCorner k = c[i];
      op[i] = glm::vec3(positions[k.vertex]);
      on[i] = glm::vec3(normals[k.normal]);
      ou[i] = uvs[k.uv];
    }
    return;
  }
  const glm::vec3 stray = stray_position(bones);
  for (std::size_t i = 0; i < n; ++i) {
    const MeshCorner& c = corners[i];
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
