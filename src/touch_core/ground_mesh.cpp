/*
 * Builds terrain-following triangles for ribbons and fans. Both shapes go through
 * subdivide_triangle, which cuts until the pieces are small enough and hands each to
 * ground_triangle, where the height is sampled. Each call appends, so several shapes can share one
 * mesh.
 */
#include "touch_core/ground_mesh.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace orv::touch {

std::array<std::uint32_t, 3> ground_triangle(const std::array<glm::vec2, 3>& t, GroundMesh& m, const HeightAt& height) {
  // The index of the first new corner, read before the vertices are added.
  const auto n = static_cast<std::uint32_t>(m.vertices.size());
  for (const glm::vec2 p : t) m.vertices.emplace_back(p.x, p.y, height(p.x, p.y) + m.lift);
  return {n, n + 1, n + 2};
}

void subdivide_triangle(GroundMesh& m, const std::array<glm::vec2, 3>& t, const HeightAt& height, int depth) {
  std::size_t longest = 0;
  float length = -1.0f;
  for (std::size_t i = 0; i < 3; ++i) {
    const float l = glm::distance(t[i], t[(i + 1) % 3]);
    if (l >= length) {
      length = l;
      longest = i;
    }
  }
  // A right triangle with legs of 100 is cut at 141, 100 and 70.7; the edges are then at most 50,
  // leaving 8 pieces. The depth limit caps one triangle at 128 pieces. It tests for exactly 7, so
  // a caller must not start deeper.
  if (depth != 7 && length > 50.0f) {
    const glm::vec2 a = t[longest], b = t[(longest + 1) % 3], c = t[(longest + 2) % 3];
    const glm::vec2 mid = (a + b) * 0.5f;
    subdivide_triangle(m, {a, mid, c}, height, depth + 1);
    subdivide_triangle(m, {mid, b, c}, height, depth + 1);
    return;
  }
  const auto idx = ground_triangle(t, m, height);
  m.indices.insert(m.indices.end(), idx.begin(), idx.end());
}

glm::vec2 ground_ribbon(GroundMesh& m, std::span<const glm::vec2> points, const HeightAt& height, float w) {
  if (points.size() < 2) return points.empty() ? glm::vec2(0.0f) : points.back();
  glm::vec2 prev = points.front();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 cur = points[i];
    const glm::vec2 d = cur - prev;
    // Two equal points give an infinite inverse, which the test below skips before it can put NaN
    // into the mesh.
    const float inv = 1.0f / glm::length(d);
    if (std::isfinite(inv) && inv > 0.0f) {
      const glm::vec2 u = d * inv;
      // The offset is perpendicular to the segment, and a tile is 100 units: from (0, 0) to (100,
      // 0) with w = 0.5 it is (0, 50), making a strip 100 units wide.
      const glm::vec2 o = glm::vec2(-u.y, u.x) * w * 100.0f;
      subdivide_triangle(m, {prev + o, prev - o, cur - o}, height);
      subdivide_triangle(m, {prev + o, cur - o, cur + o}, height);
    }
    prev = cur;
  }
  return prev;
}

void ground_fan(GroundMesh& m, std::span<const glm::vec2> points, const HeightAt& height) {
  // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty span. Since every
  // triangle starts at points[0], the outline must be fillable from there, as a convex one is.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) subdivide_triangle(m, {points[0], points[i], points[i + 1]}, height);
}

void ring_points(std::vector<glm::vec2>& out, int n, glm::vec2 centre, float r) {
  out.clear();
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(centre + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  // Repeating the first point closes the outline for a ribbon: n = 4 gives 5 entries.
  out.push_back(out.front());
}

}  // namespace orv::touch
