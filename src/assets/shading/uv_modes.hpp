#pragma once
// Texture coordinates computed per vertex for shiny and animated surfaces: from the vertex normal
// (a reflection-like mapping), from the time (scrolling, stepping, flicker, waves), or both; and
// the small detached pieces of a mesh that such mappings leave alone.
#include "orv/models/bmd_model.hpp"
#include "orv/models/look_spec.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace orv::assets {

// The coordinate of one vertex under `mode`, from its normal (in the caller's frame), its own
// coordinate and the time in milliseconds.
glm::vec2 animated_uv(const UvMode& mode, glm::vec3 normal, glm::vec2 uv, float t_ms);

// The mapping of a style alone (kind 13 with that style).
glm::vec2 style_uv(ShineStyle style, glm::vec3 normal, glm::vec2 uv, float t_ms);

// One flag per complete triangle of the mesh, set for the triangles of small detached pieces
// (fewer than 3 triangles) when the mesh has a piece of more than 11 triangles and at most 8
// triangles lie in small pieces. Empty unless `skip` is false, the mesh's texture name ends in
// ".tga" and the kind is 6, 7, 8, 9 or 11. The piece search is iterative, so a mesh of any size
// is safe on a small stack.
std::vector<std::uint8_t> small_island_triangles(UvKind kind, const bmd::BmdMesh& mesh, bool skip);

}  // namespace orv::assets
