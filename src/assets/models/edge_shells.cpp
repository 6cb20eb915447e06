/*
 * Builds and animates the enlarged additive copies that outline a model. Building spawns two
 * entities per shown mesh and records which part, mesh and growth factor each one stands for. The
 * update uses those records every frame to pose the same meshes again with grown bones and a shift
 * away from the camera. Colours and texture coordinates are set at build time only, while
 * positions and normals are rewritten by the update.
 */
#include "assets/models/edge_shells.hpp"

#include "assets/models/model_inputs.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"

#include <glm/glm.hpp>

#include <algorithm>

namespace orv::assets {
namespace {

using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;

// The "edge:" prefix keeps these entries apart from other materials cached under the same path. A
// texture that fails to load still gives a material, without an image, and that result is cached
// too.
StandardMaterialHandle edge_material(AssetContext& ctx, const std::filesystem::path& path) {
  std::string key = "edge:" + path.string();
  if (auto it = ctx.cache.materials.find(key); it != ctx.cache.materials.end()) return it->second;
  std::optional<engine::Handle<engine::Image>> image;
  if (std::optional<LoadedTexture> texture = load_model_texture(ctx, path)) image = texture->image;
  StandardMaterialHandle handle = ctx.materials.add(unlit_material(std::move(image), engine::AlphaMode::Add));
  ctx.cache.materials.emplace(std::move(key), handle);
  return handle;
}

// The bones grown by a factor about each bone's origin: the three axis columns scaled.
void grow(std::span<const glm::mat4> bones, float factor, std::vector<glm::mat4>& out) {
  // Column 3, the bone's position, is left alone, so vertices spread out around the joint while
  // the joint stays put.
  out.assign(bones.begin(), bones.end());
  for (glm::mat4& m : out) {
    m[0] *= factor;
    m[1] *= factor;
    m[2] *= factor;
  }
}

std::vector<glm::mat4> model_bones(const Animated& model) {
  std::vector<glm::mat4> bones;
  pose_model_bones(bones, model);
  return bones;
}

}  // namespace

std::array<ShellLook, 2> edge_shell_looks(std::uint8_t mode, float model_scale) {
  const float x = std::max(model_scale, 0.3f);
  switch (mode) {
    case 0: return {{{1.0f + 0.1f / x, {0.1f, 0.01f, 0.0f}}, {1.0f + 0.04f / x, {0.7f, 0.07f, 0.0f}}}};
    case 1: return {{{1.2f, {0.02f, 0.1f, 0.0f}}, {1.08f, {0.16f, 0.7f, 0.0f}}}};
    default: return {{{1.0f + 0.1f / x, {0.1f, 0.08f, 0.01f}}, {1.0f + 0.04f / x, {0.7f, 0.58f, 0.12f}}}};
  }
}

std::vector<EdgeShell> build_edge_shells(AssetContext& ctx, engine::Commands& commands, engine::Entity target,
                                         const Animated& model, std::uint8_t mode, float model_scale) {
  std::vector<EdgeShell> out;
  const std::array<ShellLook, 2> looks = edge_shell_looks(mode, model_scale);
  const std::vector<glm::mat4> bones = model_bones(model);
  for (std::size_t p = 0; p < model.parts.size(); ++p) {
    const ModelPart& part = model.parts[p];
    if (!part.model) continue;
    // This first pose uses linked parts at action 0, frame 0 and is not grown; the growth and the
    // view offset come with the first update.
    const std::vector<glm::mat4> part_bone_list = bone_link_transform(part, bones, 0, 0.0f);
    const std::size_t count = std::min(part.model->meshes.size(), part.display.size());
    for (std::size_t m = 0; m < count; ++m) {
      if (!part.display[m]) continue;
      const bmd::BmdMesh& mesh = part.model->meshes[m];
      const StandardMaterialHandle material =
          edge_material(ctx, texture_path_for_model(part.folder, mesh.texture_name));
      for (const ShellLook& look : looks) {
        engine::Mesh shell = write_mesh_vertices(bmd::pose_mesh_vertices(mesh, part_bone_list));
        // The tint lives in the vertex colours, which lets both shells of a mesh share one cached
        // material.
        std::fill(shell.colors.begin(), shell.colors.end(), glm::vec4(look.colour, 1.0f));
        MeshHandle handle = ctx.meshes.add(std::move(shell));
        const engine::Entity entity =
            commands.spawn(engine::Mesh3d{handle}, OwnMaterial{material}, engine::Transform{}, engine::ChildOf{target})
                .id();
        out.push_back(EdgeShell{std::move(handle), entity, p, m, look.scale});
      }
    }
  }
  return out;
}

glm::vec3 edge_view_offset(const glm::mat4& camera, const glm::mat4& model) {
  // A camera looks down its negative z axis, so column 2 points backwards and the factor of -45
  // leads away from the viewer.
  glm::vec3 back = glm::vec3(camera[2]);
  const float length = glm::length(back);
  // Written as a negated test so that a NaN length also ends here.
  if (!(length > 0.0f)) return glm::vec3(0.0f);
  const glm::vec3 offset = -45.0f * (back / length);
  const glm::mat3 turn(model);
  if (glm::determinant(turn) == 0.0f) return glm::vec3(0.0f);
  // The offset is added in model space, where the model's scale will act on it again: at scale 2
  // it is stored 22.5 long and ends up 45 long in the world.
  return glm::inverse(turn) * offset;
}

void update_edge_shells(engine::World& world) {
  const std::optional<glm::mat4> camera = view_camera(world);
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (!camera || !meshes) return;
  const PartFrames* frames = world.get_resource<PartFrames>();
  const engine::Time* time = world.get_resource<engine::Time>();
  const float elapsed = time ? time->elapsed_secs : 0.0f;

  struct Scratch {
    std::vector<glm::mat4> bones, part, grown;
    bmd::PosedMesh posed;
  };
  Scratch& s = world.local<Scratch>();
  for (auto [entity, global, model, edge] :
       world.query<const engine::GlobalTransform, const Animated, const Edge>()) {
    if (edge.shells.empty()) continue;
    pose_model_bones(s.bones, model);
    const glm::vec3 offset = edge_view_offset(*camera, global.matrix);
    for (const EdgeShell& shell : edge.shells) {
      // The records hold plain indices, so they are checked against the parts the model has now.
      if (shell.part >= model.parts.size()) continue;
      const ModelPart& part = model.parts[shell.part];
      if (!part.model || shell.mesh_index >= part.model->meshes.size()) continue;
      engine::Mesh* mesh = meshes->get_mut(shell.mesh);
      if (!mesh) continue;
      const PartFrame at = part_frame(frames, part, model, elapsed);
      grow(part_bones(part, s.bones, at.action, at.frame, s.part), shell.scale, s.grown);
      // Pose straight into the shell's own lists; its colours and coordinates stay as built.
      std::swap(s.posed.positions, mesh->positions);
      std::swap(s.posed.normals, mesh->normals);
      bmd::pose_mesh_vertices_into(s.posed, part.model->meshes[shell.mesh_index], s.grown);
      // Added after posing, so the whole shell slides as one and its normals are unaffected.
      for (glm::vec3& p : s.posed.positions) p += offset;
      // Hands the finished lists back to the mesh and returns the scratch lists for the next
      // shell. Leaving out this second pair of swaps would leave the mesh with stale data.
      std::swap(s.posed.positions, mesh->positions);
      std::swap(s.posed.normals, mesh->normals);
    }
  }
}

}  // namespace orv::assets
