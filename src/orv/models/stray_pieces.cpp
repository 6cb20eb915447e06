/*
 * Triangles that share vertex indices are merged into sets, triangles are counted per set root,
 * and the counts decide which triangles are marked. All joining must finish before a root serves
 * as a piece's name, since a later join can replace it. Lookups rewrite parent links, so even a
 * query needs a mutable VertexSets.
 */
#include "orv/models/stray_pieces.hpp"

#include <unordered_map>

namespace orv::data {

VertexSets::VertexSets(std::size_t vertex_count) : parent(vertex_count) {
  for (std::size_t v = 0; v < vertex_count; ++v) parent[v] = static_cast<std::uint32_t>(v);
}

std::uint32_t VertexSets::find(std::uint32_t v) {
  std::uint32_t root = v;
  while (parent[root] != root) root = parent[root];
  // A second walk points each vertex passed straight at the root, which shortens later lookups.
  // The old link is read before it is overwritten.
  while (parent[v] != root) {
    const std::uint32_t next = parent[v];
    parent[v] = root;
    v = next;
  }
  return root;
}

void VertexSets::join(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t ra = find(a), rb = find(b);
  if (ra != rb) parent[rb] = ra;
}

namespace {
bool in_range(const Triangle& t, std::size_t n) { return t[0] < n && t[1] < n && t[2] < n; }
}  // namespace

VertexSets join_triangles(std::span<const Triangle> triangles, std::size_t vertex_count) {
  VertexSets sets(vertex_count);
  for (const Triangle& t : triangles) {
    if (!in_range(t, vertex_count)) continue;
    sets.join(t[0], t[1]);
    sets.join(t[0], t[2]);
  }
  return sets;
}

std::optional<std::uint32_t> triangle_piece(VertexSets& sets, const Triangle& t) {
  if (!in_range(t, sets.parent.size())) return std::nullopt;
  return sets.find(t[0]);
}

std::vector<std::uint8_t> stray_piece_marks(std::span<const Triangle> triangles, std::size_t vertex_count) {
  VertexSets sets = join_triangles(triangles, vertex_count);
  std::vector<std::optional<std::uint32_t>> piece(triangles.size());
  std::unordered_map<std::uint32_t, std::size_t> size;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    piece[i] = triangle_piece(sets, triangles[i]);
    if (piece[i]) ++size[*piece[i]];
  }
  bool has_big_piece = false;
  std::size_t in_small = 0;
  // Sizes count triangles, not vertices. Pieces of 12, 2 and 1 give in_small = 3, so three
  // triangles are marked; adding four more pieces of 2 gives 11 and nothing is marked.
  for (const auto& [root, n] : size) {
    if (n >= 12) has_big_piece = true;
    if (n < 3) in_small += n;
  }
  std::vector<std::uint8_t> marks(triangles.size(), 0);
  if (!has_big_piece || in_small > 8) return marks;
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (piece[i] && size[*piece[i]] < 3) marks[i] = 1;
  return marks;
}

}  // namespace orv::data
