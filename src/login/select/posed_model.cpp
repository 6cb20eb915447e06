/*
 * Turns a BMD file into an entity tree: a root holding the caller's transform and a child per mesh
 * with baked vertices, vertex colours and a material. Pose and light are computed once, at spawn,
 * from the transform's rotation, so turning the root later leaves the shading as it was.
 */
#include "login/select/posed_model.hpp"

#include "assets/models/model_mesh.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "login/parts.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "paths/folders.hpp"

#include <algorithm>

namespace orv::login {

// Worked values without rotation: an upward normal (0, 0, 1) gives t = 0.8 * 2 + 0.4 = 2.0, (0, 1,
// 0) gives 0.4, and (0, 0, -1) gives -1.2, raised to 0.2 so that faces turned away are not black.
// Alpha stays 1.
glm::vec4 posed_vertex_colour(glm::vec3 normal, const glm::quat& rotation, glm::vec3 base, bool shade) {
  if (!shade) return {base, 1.0f};
  const glm::vec3 n = rotation * normal;
  const float t = std::max(0.2f, 0.8f * (1.3f * n.x + 2.0f * n.z) + 0.4f);
  return {std::min(base.r * t, 1.0f), std::min(base.g * t, 1.0f), std::min(base.b * t, 1.0f), 1.0f};
}

engine::Handle<engine::StandardMaterial> logo_model_material(assets::AssetContext& ctx,
                                                             const std::filesystem::path& texture_path) {
  engine::StandardMaterial m;
  // When no texture loads, the material is still added, just without an image, so the mesh keeps a
  // valid handle.
  if (auto texture = assets::load_texture(ctx, texture_path, false)) {
    m.base_color_texture = texture->image;
    if (texture->alpha) {
      m.alpha_mode = engine::AlphaMode::Mask;
      m.alpha_cutoff = 0.25f;
    }
  }
  // Unlit leaves the shading to the vertex colours baked in above.
  m.unlit = true;
  m.double_sided = true;
  m.cull_mode = std::nullopt;
  m.fog_enabled = true;
  return ctx.materials.add(std::move(m));
}

std::optional<engine::Entity> spawn_posed_model(engine::Commands& commands, assets::AssetContext& ctx,
                                                engine::Entity parent, const PosedModelSpec& spec) {
  bmd::SharedBmd model = bmd::read_bmd(ctx.cache.models, spec.path);
  if (!model) return std::nullopt;
  const std::filesystem::path relative{std::string(spec.path)};
  // Both early returns come before the first spawn, so a failed call leaves no stray root behind.
  if (!relative.has_parent_path()) return std::nullopt;
  const std::filesystem::path folder = paths::data_dir() / relative.parent_path();
  const bool logo = spec.path.starts_with("Logo/");

  // One set of bone matrices, action 0 at frame 0, serves the meshes of the whole model.
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model, 0, 0.0f);
  engine::Entity root = commands.spawn(spec.transform, engine::Visibility::Inherited, engine::ChildOf{parent}).id();
  for (std::size_t m = 0; m < model->meshes.size(); ++m) {
    const bmd::BmdMesh& source = model->meshes[m];
    bmd::PosedMesh posed = bmd::pose_mesh_vertices(source, bones);
    std::vector<glm::vec4> colours;
    colours.reserve(posed.normals.size());
    // The normals must be read here, before posed is moved into the mesh below.
    for (const glm::vec3& n : posed.normals) {
      colours.push_back(posed_vertex_colour(n, spec.transform.rotation, spec.base_colour, spec.shade));
    }
    engine::Mesh mesh = assets::write_mesh_vertices(std::move(posed));
    mesh.colors = std::move(colours);

    const std::filesystem::path texture = assets::texture_path_for_model(folder, source.texture_name);
    const bool special = spec.special && *spec.special == m;
    // The special mesh is tested first, so it gets the texture material even in a "Logo/" model;
    // the other meshes go by the folder.
    engine::Handle<engine::StandardMaterial> material =
        special ? assets::texture_material(ctx, texture, orv::TextureSampling::LinearRepeat)
        : logo  ? logo_model_material(ctx, texture)
                : assets::material_kind_for_texture(ctx, texture);
    auto child = commands.spawn(engine::Mesh3d{ctx.meshes.add(std::move(mesh))},
                                engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::ChildOf{root});
    if (special && spec.scroll) child.insert(Scroll{});
  }
  return root;
}

}  // namespace orv::login
