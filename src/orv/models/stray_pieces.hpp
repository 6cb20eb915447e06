#pragma once
// Small detached pieces of a mesh: triangles are joined into pieces through shared vertices, and
// a mesh that has one big piece and only a few triangles in tiny pieces marks those tiny pieces
// (the loose sparks and flecks that a chrome pass should leave alone).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::data {

using Triangle = std::array<std::uint32_t, 3>;  // vertex indices of the three corners

// Union-find over vertex indices.
struct VertexSets {
  std::vector<std::uint32_t> parent;
  explicit VertexSets(std::size_t vertex_count);
  std::uint32_t find(std::uint32_t v);  // with path compression
  void join(std::uint32_t a, std::uint32_t b);
};

// Joins the corners of every triangle whose three indices are below the vertex count.
VertexSets join_triangles(std::span<const Triangle> triangles, std::size_t vertex_count);

// The piece of a triangle: the representative of its first corner's set, or nothing when a
// corner index is out of range.
std::optional<std::uint32_t> triangle_piece(VertexSets& sets, const Triangle& triangle);

// One mark per triangle, in order: set for a triangle in a piece of fewer than 3 triangles, when
// the mesh has a piece of 12 or more triangles and at most 8 triangles lie in such small pieces;
// otherwise every mark is clear.
std::vector<std::uint8_t> stray_piece_marks(std::span<const Triangle> triangles, std::size_t vertex_count);

}  // namespace orv::data
