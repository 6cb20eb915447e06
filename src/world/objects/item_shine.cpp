/*
 * Computes new vertex colours, and for some parts new texture coordinates, from the clock, the
 * highlight and the model's rotation, then writes them into the mesh assets. shine_system walks
 * the entities and hands each part to shine_part, which fills one ShineFrame kept between calls.
 * The system then fits that frame to the mesh's vertex count. A part with a shine pass takes its
 * colour from the pass; the others go through steady_colour and, for some, a shade per vertex.
 */
#include "world/objects/item_shine.hpp"

#include "assets/assets_plugin.hpp"
#include "assets/shading/shine_passes.hpp"
#include "assets/shading/uv_modes.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/mesh.hpp"

#include <algorithm>

namespace orv::world {
namespace {

using assets::StillShine;

Rgb scaled(const Rgb& c, float k) { return {c[0] * k, c[1] * k, c[2] * k}; }
Rgb scaled(const Rgb& c, const Rgb& k) { return {c[0] * k[0], c[1] * k[1], c[2] * k[2]}; }
// Clips at the top only, after all scaling is done; alpha passes through unchanged.
glm::vec4 capped(const Rgb& c, float alpha) {
  return {std::min(c[0], 1.0f), std::min(c[1], 1.0f), std::min(c[2], 1.0f), alpha};
}

// The colour of a part without a shine pass before its vertex shading: pulse, tint, level glow.
Rgb steady_colour(const StillShine& part, Rgb c, float t_ms) {
  if (part.rule == TextureRule::Glow) return scaled(c, assets::shine_strength(part.look, t_ms));
  if (const LookRecipe* recipe = part.look.recipe) {
    switch (recipe->tint.kind) {
      case RecipeTint::Kind::None: break;
      case RecipeTint::Kind::Factor: c = scaled(c, recipe->tint.factor); break;
      // A colour tint replaces everything gathered so far, the highlight included, and skips the
      // level glow below; a factor tint is still dimmed by it.
      case RecipeTint::Kind::Colour: return recipe->tint.colour;
    }
  }
  // The level glow: (M, 0.6 M, 0.6 M) at levels 3-4, (0.5 M, 0.7 M, M) at 5-6, 0.8 at 7-8, 0.9
  // from 9 to 15, with M = 0.6 + 0.15 sin(0.004 t).
  return scaled(c, assets::level_dimming(part.look, t_ms));
}

}  // namespace

void shine_part(const StillShine& part, bool picked, std::optional<glm::quat> parent_rotation, float t_ms,
                ShineFrame& out) {
  Rgb c = part.own_look ? part.own_look->colour : Rgb{1.0f, 1.0f, 1.0f};
  // The highlight may pass 1 here because clipping comes last: white becomes 2.2, and a tint
  // factor of 0.5 still leaves 1.1, shown as 1.
  if (picked) c = {c[0] + 1.2f, c[1] + 1.2f, c[2] + 1.2f};
  const glm::quat q = part.own_look ? part.own_look->rotation : parent_rotation.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const std::size_t vertices = part.normals.size();
  const std::size_t mapped = std::min(vertices, part.uvs.size());
  // The frame is reused from part to part, so old coordinates must go or they would be written to
  // this mesh.
  out.uvs.reset();

  if (part.pass) {
    const Rgb rgb = assets::shine_params(*part.pass, part.look, c, t_ms);
    out.colours.assign(vertices, capped(rgb, 1.0f));
    // Triangle i owns vertices 3i to 3i + 2. With 8 vertices, hidden triangle 2 clears 6 and 7 and
    // stops there.
    for (std::size_t i = 0; i < part.hidden_triangles.size(); ++i) {
      if (part.hidden_triangles[i] != 1 || 3 * i >= vertices) continue;
      for (std::size_t v = 3 * i; v < std::min(3 * i + 3, vertices); ++v) out.colours[v] = glm::vec4(0.0f);
    }
    auto& uvs = out.uvs.emplace();
    uvs.reserve(mapped);
    for (std::size_t i = 0; i < mapped; ++i) {
      uvs.push_back(part.keep_coordinates ? part.uvs[i]
                                          : assets::animated_uv(*part.pass, q * part.normals[i], part.uvs[i], t_ms));
    }
    return;
  }

  c = steady_colour(part, c, t_ms);
  const bool shaded = part.own_look && !picked && part.rule != TextureRule::Glow && part.rule != TextureRule::Shiny;
  out.colours.resize(vertices);
  for (std::size_t i = 0; i < vertices; ++i) {
    if (!shaded) {
      out.colours[i] = capped(c, part.alpha);
      continue;
    }
    const glm::vec3 n = q * part.normals[i];
    // A normal of (0, 0, 1) gives 0.8 x 2 + 0.4 = 2, clipped later; (0, 0, -1) gives -1.2, raised
    // to the floor of 0.2.
    const float s = std::max(0.8f * (1.3f * n.x + 2.0f * n.z) + 0.4f, 0.2f);
    out.colours[i] = capped(scaled(c, s), part.alpha);
  }
  if (part.rule == TextureRule::Shiny) {
    // The chrome mapping follows the model's turn.
    auto& uvs = out.uvs.emplace();
    uvs.reserve(mapped);
    for (std::size_t i = 0; i < mapped; ++i) {
      const glm::vec3 n = q * part.normals[i];
      uvs.emplace_back(0.5f * n.z + 0.2f, 0.5f * n.y + 0.5f);
    }
  }
}

void shine_system(engine::World& world) {
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (meshes == nullptr) return;
  const float t_ms = 1000.0f * world.resource<engine::Time>().elapsed_secs;
  ShineFrame& frame = world.local<ShineFrame>();
  for (auto [e, mesh, part, parent] : world.query<const engine::Mesh3d, const StillShine, const engine::ChildOf>()) {
    engine::Mesh* m = meshes->get_mut(mesh.mesh);
    if (m == nullptr) continue;
    const engine::Transform* parent_transform = world.get<engine::Transform>(parent.parent);
    std::optional<glm::quat> turn;
    if (parent_transform != nullptr) turn = parent_transform->rotation;
    shine_part(part, world.has<assets::Picked>(e), turn, t_ms, frame);
    // Attribute lists shorter or longer than the mesh would break its upload: the mesh's own
    // vertex count wins.
    const std::size_t n = m->positions.size();
    m->colors.assign(frame.colours.begin(), frame.colours.begin() + static_cast<std::ptrdiff_t>(std::min(n, frame.colours.size())));
    m->colors.resize(n, glm::vec4(1.0f));
    if (frame.uvs) {
      const std::size_t k = std::min(n, frame.uvs->size());
      m->uv0.resize(n, glm::vec2(0.0f));
      std::copy_n(frame.uvs->begin(), k, m->uv0.begin());
    }
  }
}

}  // namespace orv::world
