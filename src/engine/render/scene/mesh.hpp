#pragma once
// Meshes: triangle lists kept on the CPU, indexed or not, with per-vertex position, normal,
// colour (linear RGBA, may exceed 1), and two texture-coordinate sets. Systems rewrite whole
// attributes freely (every posed model does so every frame); the renderer uploads a mesh only in
// the frames it was modified (Assets<Mesh>::get_mut, insert).
//
// Attributes other than positions are optional: empty means absent (normals default to +Z,
// colours to white, texture coordinates to 0; shaders can tell which are present). A present
// attribute must have one entry per position, and indices must stay below the vertex count, or
// the mesh is not drawn (logged once per mesh).
//
// Two forms spare a mesh rewritten every frame work the renderer would repeat: indices shared
// between meshes and frames (never changed once made: the renderer keeps one copy of each and
// checks it once), and one normal, colour and first coordinate pair for every vertex in place of
// their lists (a ground shadow: the renderer then sends only its positions).
#include "engine/asset/handle.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/visibility.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The attributes every vertex of a mesh shares, given once.
struct VertexConstants {
  glm::vec3 normal{0.0f, 0.0f, 1.0f};
  glm::vec2 uv0{0.0f};
  glm::vec4 color{1.0f};
  friend bool operator==(const VertexConstants&, const VertexConstants&) = default;
};

using SharedIndices = std::shared_ptr<const std::vector<std::uint32_t>>;

struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uv0;
  std::vector<glm::vec2> uv1;
  // Empty: the shared indices, or without them every three vertices make a triangle.
  std::vector<std::uint32_t> indices;
  SharedIndices shared_indices;  // never changed once made; used when `indices` is empty
  // Every vertex's normal, uv0 and colour, when their lists are empty (all three must be).
  std::optional<VertexConstants> constants;

  std::size_t vertex_count() const { return positions.size(); }
  // The indices drawn: the mesh's own, else the shared ones (empty: not indexed).
  std::span<const std::uint32_t> index_list() const {
    if (!indices.empty() || !shared_indices) return indices;
    return *shared_indices;
  }
  bool is_indexed() const { return !index_list().empty(); }
  // The number of vertices or indices one draw covers.
  std::size_t element_count() const { return is_indexed() ? index_list().size() : positions.size(); }
};

// Why a mesh cannot be drawn, or nothing when it can.
std::optional<std::string> mesh_problem(const Mesh& mesh);
// The same with the largest of the drawn indices already known (shared indices are looked at once).
std::optional<std::string> mesh_problem(const Mesh& mesh, std::uint32_t largest_index);
// The largest of a list of indices (0 for none).
std::uint32_t largest_index(std::span<const std::uint32_t> indices);
// The bounds of the positions (zero box for an empty mesh).
Aabb compute_aabb(const Mesh& mesh);

// ---- primitives (counter-clockwise from outside, +Z normal for flat shapes)

// A w x h rectangle in the XY plane centred on the origin, facing +Z; uv (0,0) at the top-left.
Mesh rectangle_mesh(float width, float height);
// A sphere with poles on ±Z: `sectors` around, `stacks` from pole to pole; uv.x runs around,
// uv.y from +Z to -Z.
Mesh uv_sphere_mesh(float radius, std::uint32_t sectors, std::uint32_t stacks);
// A box centred on the origin, one flat-shaded quad per face.
Mesh cuboid_mesh(float x_length, float y_length, float z_length);

// The mesh an entity draws (with a MeshMaterial3d<M>).
struct Mesh3d {
  Handle<Mesh> mesh;
  friend bool operator==(const Mesh3d&, const Mesh3d&) = default;
};

template <>
struct RequiredComponents<Mesh3d> {
  static void add(World& world, Entity e) {
    if (!world.has<Transform>(e)) world.insert(e, Transform{});
    if (!world.has<Visibility>(e)) world.insert(e, Visibility::Inherited);
    if (!world.has<InheritedVisibility>(e)) world.insert(e, InheritedVisibility{});
    if (!world.has<ViewVisibility>(e)) world.insert(e, ViewVisibility{});
  }
};

}  // namespace engine
