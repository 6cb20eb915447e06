/*
 * Validates triangle meshes, measures them and builds basic shapes, all on the CPU. The
 * one-argument mesh_problem scans the drawn indices with largest_index and passes the result to
 * the two-argument form, which makes the actual checks; a caller that already knows the maximum
 * goes straight to the second and saves the scan. The shape builders return meshes with normals,
 * uv0 and indices of their own, wound so that their list sizes and index ranges fit those checks.
 */
#include "engine/render/scene/mesh.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

std::uint32_t largest_plain(const std::uint32_t* i, std::size_t n) {
  std::uint32_t top = 0;
  for (std::size_t k = 0; k < n; ++k) top = std::max(top, i[k]);
  return top;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen at a time: posed models are checked every frame, over a million indices.
__attribute__((target("sse4.1"))) std::uint32_t largest_sse41(const std::uint32_t* i, std::size_t n) {
  // Zero is the identity for an unsigned maximum, so an empty list gives 0. Four separate
  // accumulators keep one load's maximum from waiting on the previous one.
  __m128i a = _mm_setzero_si128(), b = a, c = a, d = a;
  std::size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    a = _mm_max_epu32(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + k)));
    b = _mm_max_epu32(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + k + 4)));
    c = _mm_max_epu32(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + k + 8)));
    d = _mm_max_epu32(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + k + 12)));
  }
  a = _mm_max_epu32(_mm_max_epu32(a, b), _mm_max_epu32(c, d));
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), a);
  // The plain scan takes what the blocks of sixteen left: with n = 35 the loop stops at k = 32 and
  // three indices remain.
  return std::max({lanes[0], lanes[1], lanes[2], lanes[3], largest_plain(i + k, n - k)});
}
#endif

}  // namespace

std::uint32_t largest_index(std::span<const std::uint32_t> indices) {
#if defined(__x86_64__) && defined(__GNUC__)
  // The processor is asked once, on the first call. The test must come before the call, since
  // largest_sse41 holds instructions that an older x86-64 processor cannot execute.
  static const bool sse41 = __builtin_cpu_supports("sse4.1");
  if (sse41) return largest_sse41(indices.data(), indices.size());
#endif
  return largest_plain(indices.data(), indices.size());
}

std::optional<std::string> mesh_problem(const Mesh& mesh) { return mesh_problem(mesh, largest_index(mesh.index_list())); }

// Returns the first problem met. `largest` is taken on trust and must belong to index_list(); it
// is ignored when the mesh is not indexed. A mesh with no positions and no indices passes.
std::optional<std::string> mesh_problem(const Mesh& mesh, std::uint32_t largest) {
  const std::size_t n = mesh.positions.size();
  auto check = [&](std::size_t size, const char* name) -> std::optional<std::string> {
    if (size != 0 && size != n) return fmt::format("{} {} for {} positions", size, name, n);
    return std::nullopt;
  };
  if (auto p = check(mesh.normals.size(), "normals")) return p;
  if (auto p = check(mesh.colors.size(), "colours")) return p;
  if (auto p = check(mesh.uv0.size(), "uv0 coordinates")) return p;
  if (auto p = check(mesh.uv1.size(), "uv1 coordinates")) return p;
  // uv1 is not among the constants, so a uv1 list may stand beside them.
  if (mesh.constants && (!mesh.normals.empty() || !mesh.colors.empty() || !mesh.uv0.empty()))
    return std::string("constant attributes beside normal, colour or uv0 lists");
  if (n > 0xffffffu) return fmt::format("{} vertices (at most 16777215)", n);
  if (mesh.is_indexed()) {
    const std::size_t count = mesh.index_list().size();
    if (count % 3 != 0) return fmt::format("{} indices, not whole triangles", count);
    // Indices count from 0: four vertices allow 3 at most. With no vertices even index 0 is
    // refused.
    if (largest >= n) return fmt::format("index {} past {} vertices", largest, n);
  } else if (n % 3 != 0) {
    return fmt::format("{} vertices, not whole triangles", n);
  }
  return std::nullopt;
}

Aabb compute_aabb(const Mesh& mesh) {
  if (mesh.positions.empty()) return {};
  // Starting from a real position, not zero, keeps the origin out of the box when the mesh lies
  // away from it.
  glm::vec3 lo = mesh.positions.front(), hi = lo;
  for (const glm::vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Aabb::from_min_max(lo, hi);
}

Mesh rectangle_mesh(float width, float height) {
  const float hw = width * 0.5f, hh = height * 0.5f;
  Mesh m;
  m.positions = {{hw, hh, 0}, {-hw, hh, 0}, {-hw, -hh, 0}, {hw, -hh, 0}};
  m.normals.assign(4, {0, 0, 1});
  m.uv0 = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

Mesh uv_sphere_mesh(float radius, std::uint32_t sectors, std::uint32_t stacks) {
  // Fewer sectors or stacks would enclose no volume, and zero would divide by zero in the steps
  // below.
  sectors = std::max(sectors, 3u);
  stacks = std::max(stacks, 2u);
  Mesh m;
  const float pi = std::numbers::pi_v<float>;
  const float sector_step = 2.0f * pi / static_cast<float>(sectors);
  const float stack_step = pi / static_cast<float>(stacks);
  for (std::uint32_t i = 0; i <= stacks; ++i) {
    const float stack_angle = pi / 2.0f - static_cast<float>(i) * stack_step;
    const float xy = radius * std::cos(stack_angle);
    const float z = radius * std::sin(stack_angle);
    // `<=` repeats the first column at the seam: same place, but uv.x is 1 instead of 0, so the
    // texture does not run backwards across the last sector. Each ring therefore has sectors + 1
    // vertices.
    for (std::uint32_t j = 0; j <= sectors; ++j) {
      const float sector_angle = static_cast<float>(j) * sector_step;
      const glm::vec3 p(xy * std::cos(sector_angle), xy * std::sin(sector_angle), z);
      m.positions.push_back(p);
      // A zero radius would give 0/0, so its normals fall back to +Z.
      m.normals.push_back(radius != 0.0f ? p / radius : glm::vec3(0, 0, 1));
      m.uv0.emplace_back(static_cast<float>(j) / static_cast<float>(sectors),
                         static_cast<float>(i) / static_cast<float>(stacks));
    }
  }
  for (std::uint32_t i = 0; i < stacks; ++i) {
    std::uint32_t k1 = i * (sectors + 1);
    std::uint32_t k2 = k1 + sectors + 1;
    for (std::uint32_t j = 0; j < sectors; ++j, ++k1, ++k2) {
      // At a pole a ring shrinks to one point, so one triangle of each quad has no area and is
      // left out. With 3 sectors and 2 stacks, 12 vertices give 6 triangles.
      if (i != 0) m.indices.insert(m.indices.end(), {k1, k2, k1 + 1});
      if (i != stacks - 1) m.indices.insert(m.indices.end(), {k1 + 1, k2, k2 + 1});
    }
  }
  return m;
}

Mesh cuboid_mesh(float x_length, float y_length, float z_length) {
  const glm::vec3 h(x_length * 0.5f, y_length * 0.5f, z_length * 0.5f);
  Mesh m;
  // Each face: normal, and two in-plane axes u, v with u x v = normal (counter-clockwise).
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    const glm::vec3 n = f[0], u = f[1], v = f[2];
    // Faces share no vertices because their normals differ; base runs 0, 4, ... 20.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      // Scales a corner of the ±1 cube by the half lengths: for a 2 x 4 x 6 box, the first corner
      // of the +X face is (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
      m.positions.push_back((n + u * c.x + v * c.y) * h);
      m.normals.push_back(n);
      m.uv0.emplace_back((c.x + 1) * 0.5f, 1.0f - (c.y + 1) * 0.5f);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

}  // namespace engine
