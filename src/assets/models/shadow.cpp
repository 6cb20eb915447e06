/*
 * Gives each model with a Shadow its drawable parts and rewrites their meshes as the model is
 * posed. A part is a pair of entities, a mark and a darkening child, that draw one mesh.
 * add_textured_shadow_pieces creates missing parts around placeholder meshes; refill_shadow_mesh
 * later puts real corners behind the same handles, and finish_shadow_mesh sets the remaining
 * vertex data. Materials are shared between models, so a shadow's own strength travels in the
 * alpha of its mesh's vertex colour.
 */
#include "assets/models/shadow.hpp"

#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/materials.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/shadow_vertex.hpp"
#include "orv/terrain/terrain.hpp"

#include <algorithm>

namespace orv::assets {

// One handle to this material serves every shadow pair, so nothing that belongs to a single model
// may be stored in it.
Extended<ApplyDark> apply_dark_material() {
  engine::StandardMaterial base = unlit_material(std::nullopt, engine::AlphaMode::Blend);
  base.base_color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  base.depth_bias = kShadowApplyBias;
  return Extended<ApplyDark>{std::move(base), ApplyDark{}};
}

// Both entities hold the same mesh handle, so one refill changes both. The second is a child of
// the first and inherits its visibility: the returned entity alone switches the pair, which starts
// hidden.
engine::Entity spawn_shadow_pair(engine::Commands& commands, engine::Entity parent,
                                 const engine::Handle<engine::Mesh>& mesh,
                                 const engine::Handle<OnceDarkMaterial>& mark,
                                 const engine::Handle<Extended<ApplyDark>>& apply) {
  const engine::Entity first =
      commands
          .spawn(engine::Mesh3d{mesh}, engine::MeshMaterial3d<OnceDarkMaterial>{mark}, engine::NoFrustumCulling{},
                 engine::Transform{}, engine::Visibility::Hidden, engine::ChildOf{parent})
          .id();
  commands.spawn(engine::Mesh3d{mesh}, engine::MeshMaterial3d<Extended<ApplyDark>>{apply}, engine::NoFrustumCulling{},
                 engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{first});
  return first;
}

std::pair<engine::Entity, engine::Handle<engine::Mesh>> empty_shadow_part(
    engine::Commands& commands, engine::Assets<engine::Mesh>& meshes, engine::Entity model,
    const engine::Handle<OnceDarkMaterial>& mark, const engine::Handle<Extended<ApplyDark>>& apply) {
  engine::Mesh mesh;
  // Three corners at one point make a triangle without area, so the part shows nothing until its
  // first refill.
  mesh.positions.assign(3, glm::vec3(0.0f));
  finish_shadow_mesh(mesh, {}, 0.0f);
  engine::Handle<engine::Mesh> handle = meshes.add(std::move(mesh));
  const engine::Entity entity = spawn_shadow_pair(commands, model, handle, mark, apply);
  return {entity, std::move(handle)};
}

float grid_height_at(std::span<const float> heights, float x, float y) {
  return terrain::grid_height_triangle(heights, x, y);
}

bool refill_shadow_mesh(engine::Assets<engine::Mesh>& meshes, const engine::Handle<engine::Mesh>& handle,
                        std::span<const glm::vec3> points, std::span<const glm::vec2> uvs,
                        std::span<const std::uint32_t> indices, float strength, float darkness, float reach) {
  // A handle whose mesh is gone gives false and nothing is written.
  engine::Mesh* mesh = meshes.get_mut(handle);
  if (!mesh) return false;
  mesh->positions.assign(points.begin(), points.end());
  mesh->indices.assign(indices.begin(), indices.end());
  // The indices just copied must be the ones in force, so a shared list left from before is
  // dropped.
  mesh->shared_indices.reset();
  // This comes after the positions, whose count decides whether the coordinates fit. The three
  // factors multiply into one alpha: 0.5, 0.8 and 0.5 give 0.2.
  finish_shadow_mesh(*mesh, uvs, strength * darkness * reach);
  return true;
}

void finish_shadow_mesh(engine::Mesh& mesh, std::span<const glm::vec2> uvs, float alpha) {
  const std::size_t n = mesh.positions.size();
  const glm::vec3 up(0.0f, 0.0f, 1.0f);
  const glm::vec4 colour(1.0f, 1.0f, 1.0f, alpha);
  if (uvs.size() != n || n == 0) {
    // Without coordinates every corner is alike but for its place: the normal, coordinates and
    // colour are constants, and the renderer sends the positions alone.
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.uv0.clear();
    mesh.constants = engine::VertexConstants{up, glm::vec2(0.0f), colour};
    return;
  }
  // Shadow meshes are only ever written here, so lists of the right length already hold the
  // constant normals (and a colour list whose first entry matches holds that colour throughout):
  // most frames only the positions and coordinates are new.
  mesh.constants.reset();
  // The branch above empties these lists, so a mesh that gains coordinates again finds size 0 here
  // and is filled afresh.
  if (mesh.normals.size() != n) mesh.normals.assign(n, up);
  if (mesh.colors.size() != n || mesh.colors.front() != colour) mesh.colors.assign(n, colour);
  mesh.uv0.assign(uvs.begin(), uvs.end());
}

glm::vec3 project_shadow_vertex(const engine::Transform& model, float reach, std::optional<float> ground,
                                std::span<const float> heights, const glm::mat4& inverse, glm::vec3 p, glm::vec3 o) {
  // The fields are filled by position: rotation comes first, then translation and scale.
  const terrain::ModelTransform placement{model.rotation, model.translation, model.scale};
  return terrain::shadow_vertex(placement, reach, ground, heights, inverse, p, o);
}

// Both ends of the range count: 24 and 29 have no shadow, 23 and 30 do.
bool shadowless_map(std::uint16_t map) { return map == 10 || map == 36 || (map >= 24 && map <= 29); }

// Full strength at or above the ground, fading to nothing 120 units below it: with ground 0, z -60
// gives 0.5 and z -120 gives 0, each then multiplied by alpha.
float shadow_strength(float ground, float z, float alpha) {
  return std::clamp((ground - z) / -120.0f + 1.0f, 0.0f, 1.0f) * alpha;
}

void add_textured_shadow_pieces(engine::World& world) {
  const ApplyDarkMaterial* apply = world.get_resource<ApplyDarkMaterial>();
  auto* marks = world.get_resource_mut<engine::Assets<OnceDarkMaterial>>();
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  Cache* cache = world.get_resource_mut<Cache>();
  if (!apply || !marks || !meshes || !cache) return;
  // The untextured mark, shared by every shadow for the whole run.
  std::optional<engine::Handle<OnceDarkMaterial>>& shared_mark = world.local<std::optional<engine::Handle<OnceDarkMaterial>>>();
  engine::Commands commands = world.commands();

  for (auto [model, shadow_view, animated] : world.query<const Shadow, engine::Maybe<const Animated>>()) {
    // An unset mesh handle marks a shadow not yet given its root part; once set, the root is not
    // made again.
    const bool needs_root = !shadow_view.shared_mesh;
    const bool has_keys = animated && !animated->texture_keys.empty();
    if (!needs_root && !has_keys) continue;
    // Stays null until something must be added, so a model that has all its parts is only read.
    Shadow* shadow = nullptr;
    if (needs_root) {
      shadow = world.get_mut<Shadow>(model);
      if (!shared_mark) shared_mark = shadow_mark_material(*marks, std::nullopt);
      auto [root, mesh] = empty_shadow_part(commands, *meshes, model, *shared_mark, apply->handle);
      shadow->shadow_root = root;
      shadow->shared_mesh = std::move(mesh);
    }
    // A model without Animated still gets its root part, but has no texture keys to cut pieces
    // for.
    if (!animated) continue;
    for (const auto& part_keys : animated->texture_keys) {
      for (const std::optional<engine::Handle<engine::Image>>& key : part_keys) {
        if (!key) continue;
        // Once the shadow has been fetched for writing it is read through that pointer, so pieces
        // added earlier in this loop count: keys A, none, A, B make two pieces.
        const Shadow& current = shadow ? *shadow : shadow_view;
        const bool cut = std::any_of(current.pieces.begin(), current.pieces.end(),
                                     [&](const ShadowPiece& p) { return p.texture && *p.texture == *key; });
        if (cut) continue;
        if (!shadow) shadow = world.get_mut<Shadow>(model);
        // The cache is keyed by image, so models casting through the same texture share one mark
        // material.
        auto [it, fresh] = cache->shadow_materials.try_emplace(*key);
        if (fresh) it->second = shadow_mark_material(*marks, *key);
        auto [entity, mesh] = empty_shadow_part(commands, *meshes, model, it->second, apply->handle);
        shadow->pieces.push_back(ShadowPiece{entity, *key, std::move(mesh)});
        ORV_LOG(info, "orv_client::assets", "assets: {} casts a feathered shadow through a cut texture ({} so far)", model,
                shadow->pieces.size());
      }
    }
  }
}

}  // namespace orv::assets
