#pragma once
// Flat shapes laid on the uneven ground: triangles cut into pieces no longer than 50 units an edge
// whose corners take the terrain height, strips along a path and filled rings. Points are in the
// map root's ground frame (x, y on the ground, z up; a tile is 100 units).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orv::touch {

using HeightAt = std::function<float(float, float)>;

struct GroundMesh {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle; vertices are not shared
  float lift = 0.0f;                   // above the terrain
};

// Appends the three corners at the terrain height plus the lift; gives their indices.
std::array<std::uint32_t, 3> ground_triangle(const std::array<glm::vec2, 3>& t, GroundMesh& m, const HeightAt& height);
// Halves the triangle across its longest edge (ties to the later edge) while that edge is over 50
// units and fewer than 7 cuts were made, keeping the winding; appends the pieces.
void subdivide_triangle(GroundMesh& m, const std::array<glm::vec2, 3>& t, const HeightAt& height, int depth = 0);
// A strip of half-width w tiles along the points, two triangles a segment; segments of no length
// add nothing. Gives the last point (none of the strip with fewer than two points).
glm::vec2 ground_ribbon(GroundMesh& m, std::span<const glm::vec2> points, const HeightAt& height, float w);
// The polygon filled as a fan of triangles from its first point.
void ground_fan(GroundMesh& m, std::span<const glm::vec2> points, const HeightAt& height);
// n points round the circle and the first one again.
void ring_points(std::vector<glm::vec2>& out, int n, glm::vec2 centre, float r);

}  // namespace orv::touch
