/*
 * Turns one posed item model into child entities of a given parent. Both public functions fill a
 * Build with their differences and hand over to build(), which resolves the loose look, logs it
 * and walks the model's meshes in order. A mesh that passes the filter is posed once, and that
 * pose feeds the plain child and the shine passes after it. Each child gets its own copy of the
 * mesh data, since its StillShine describes just that child.
 */
#include "assets/items/item_look_builder.hpp"

#include "assets/items/item_looks.hpp"
#include "assets/log_target.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/shine_passes.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "assets/shading/uv_modes.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "orv/models/skinning.hpp"

#include <string>
#include <utility>

namespace orv::assets {
namespace {

using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;

// What differs between the two callers: the ground version sets own_look and faded, the preview
// sets layers.
struct Build {
  std::optional<OwnLook> own_look;
  std::optional<engine::RenderLayers> layers;
  bool faded = false;  // below alpha 1: blended copy (else coverage copy)
};

std::optional<std::pair<int, int>> item_pair(const LookSpec& spec) {
  if (!spec.item) return std::nullopt;
  return std::pair<int, int>{spec.item->group, spec.item->index};
}

// The first line appears for any look that has an item, even with no passes. The second appears
// only when the loose look narrowed the meshes or replaced a texture.
void log_item_lines(const LooseLook& loose) {
  const LookSpec& s = loose.spec;
  if (!s.item) return;
  ORV_LOG(info, kLog, "assets: item {},{} glows as +{} ({} passes)", s.item->group, s.item->index, s.glow_level,
          build_shine_passes(s).size());
  if (!loose.drawn_meshes && loose.inventory_textures.empty()) return;
  // Both lists stay optional so that the log can tell an absent list from a list with entries.
  std::optional<std::vector<int>> meshes;
  if (loose.drawn_meshes) meshes = std::vector<int>(loose.drawn_meshes->begin(), loose.drawn_meshes->end());
  std::optional<std::vector<std::string>> textures;
  if (!loose.inventory_textures.empty()) {
    textures.emplace();
    for (const TextureOverride& t : loose.inventory_textures) textures->emplace_back(t.path);
  }
  ORV_LOG(info, kLog, "assets: item {},{} drawn as an item: meshes {}, inventory textures {}", s.item->group,
          s.item->index, engine::debug_form(meshes), engine::debug_form(textures));
}

// The transform is the identity because the vertices are already posed by the bones, so the child
// sits exactly where its parent does.
engine::Entity spawn_child(engine::Commands& commands, engine::Entity parent, MeshHandle mesh,
                           StandardMaterialHandle material, const Build& build, StillShine shine) {
  auto spawned = commands.spawn(engine::Mesh3d{std::move(mesh)}, OwnMaterial{std::move(material)}, engine::Transform{},
                                engine::ChildOf{parent}, std::move(shine));
  if (build.layers) spawned.insert(*build.layers);
  return spawned.id();
}

std::vector<engine::Entity> build(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                                  const bmd::BmdModel& model, const std::filesystem::path& folder,
                                  std::span<const glm::mat4> bones, const LookSpec& given, const Build& how) {
  std::vector<engine::Entity> out;
  // From here on the loose spec counts, not the given one: it may carry texture overrides that
  // change which meshes are drawn and which texture path they take.
  const LooseLook loose = loose_item_look(given);
  const LookSpec& spec = loose.spec;
  log_item_lines(loose);
  const std::vector<UvMode> passes = build_shine_passes(spec);

  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    const bmd::BmdMesh& mesh = model.meshes[m];
    const std::string_view name = mesh.texture_name;
    // A skipped mesh leaves no gap in the result, so a position in the returned list is not a mesh
    // number.
    if (!mesh_drawn_as_item(loose.drawn_meshes, spec, m, name)) continue;
    bmd::PosedMesh posed = bmd::pose_mesh_vertices(mesh, bones);
    const TextureRule rule = item_texture_rule(spec, m, name);
    const float alpha = recipe_mesh_alpha(spec, m);

    // Copies the normals and coordinates instead of moving them, because the same pose serves the
    // plain mesh and each pass after it. Alpha stays at its default of 1 unless the caller sets
    // it.
    auto shine_of = [&](std::optional<UvMode> pass) {
      StillShine shine;
      shine.own_look = how.own_look;
      shine.pass = std::move(pass);
      shine.normals = posed.normals;
      shine.uvs = posed.uvs;
      shine.look = spec;
      shine.rule = rule;
      return shine;
    };

    if (rule != TextureRule::Hidden) {
      StandardMaterialHandle material = rule_material(ctx, rule, mesh_texture_path(spec, folder, m, name));
      // At exactly 1 the rule's material is used as it is; below that it is swapped for a copy.
      if (alpha < 1.0f) material = how.faded ? faded_material(ctx, material) : coverage_material(ctx, material);
      StillShine shine = shine_of(std::nullopt);
      shine.alpha = alpha;
      out.push_back(spawn_child(commands, parent, ctx.meshes.add(write_mesh_vertices(posed)), std::move(material), how,
                                std::move(shine)));
    }

    // Passes follow their own mesh: two drawn meshes with two applying passes each give plain,
    // pass, pass, plain, pass, pass.
    for (const UvMode& pass : passes) {
      if (!pass_applies(pass, spec, m, name, true)) continue;
      bool masked = false;
      // The cheap tests come first so that the texture is loaded only when all of them hold. A
      // mesh of 152 corners can be masked, one of 153 cannot. If the texture does not load, or has
      // no alpha, the pass stays unmasked.
      if (!carries_style(pass.kind) && mesh.corners.size() < 153 && pass_texture_class(pass) != TextureSampling::Own) {
        const std::optional<LoadedTexture> own = load_model_texture(ctx, texture_path_for_model(folder, name));
        masked = own && own->alpha;
        if (masked) {
          ORV_LOG(info, kLog, "assets: {} pass over {} masked by its alpha", engine::debug_form(item_pair(spec)),
                  name);
        }
      }
      // The material, the hidden triangles and the coordinates must all follow the same masked
      // value, or the texture and its coordinates would not belong together.
      StandardMaterialHandle material = pass_material(ctx, pass, folder, name, masked);
      StillShine shine = shine_of(pass);
      shine.hidden_triangles = small_island_triangles(pass.kind, mesh, masked);
      shine.keep_coordinates = masked;
      out.push_back(spawn_child(commands, parent, ctx.meshes.add(write_mesh_vertices(posed)), std::move(material), how,
                                std::move(shine)));
    }
  }
  return out;
}

}  // namespace

std::vector<engine::Entity> build_item_look(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                                            const bmd::BmdModel& model, const std::filesystem::path& folder,
                                            std::span<const glm::mat4> bones, const LookSpec& spec, const Rgb& light,
                                            const glm::quat& rotation) {
  // Logged only for a rule with a look id; a recipe chosen by kind word or item kind alone is
  // built without this line.
  if (spec.rule && spec.rule->look_id && spec.recipe) {
    ORV_LOG(info, kLog, "assets: {} recipe on the ground ({} steps, {} meshes hidden)", *spec.rule->look_id,
            spec.recipe->passes.size(), spec.recipe->hidden_meshes.size());
  }
  return build(ctx, commands, parent, model, folder, bones, spec,
               Build{OwnLook{light, rotation}, std::nullopt, true});
}

std::vector<engine::Entity> build_item_look_preview(AssetContext& ctx, engine::Commands& commands,
                                                    engine::Entity parent, const bmd::BmdModel& model,
                                                    const std::filesystem::path& folder,
                                                    std::span<const glm::mat4> bones, const LookSpec& spec,
                                                    engine::RenderLayers layers) {
  return build(ctx, commands, parent, model, folder, bones, spec, Build{std::nullopt, layers, false});
}

}  // namespace orv::assets
