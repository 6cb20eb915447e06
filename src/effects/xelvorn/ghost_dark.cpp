/*
 * Gives each ghost a set of child meshes on the first pass that finds its model ready, then keeps
 * them in step with its animation. Each pass fades the core by the effect ticks gone by and writes
 * freshly posed vertices into the same mesh assets. The handles stored in Ghost link the two
 * phases, and its core material also marks the ghost as drawn.
 */
#include "effects/xelvorn/ghost_dark.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/scene.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/mesh.hpp"
#include "orv/models/skinning.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace orv::effects::xelvorn {
namespace {

constexpr const char* kGhostLog = "orv_client::effects::xelvorn";
constexpr float kCoreScale = 0.7f;

// The scale is multiplied on the right, so it acts before the bone's own transform: a vertex 10
// units from its bone ends up 7 away at a factor of 0.7. The body thins around each bone instead
// of shrinking towards one common point. The pose is taken by value, so the caller's stays full
// size.
std::vector<glm::mat4> shrunk(std::vector<glm::mat4> bones, float k) {
  const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(k));
  for (glm::mat4& b : bones) b = b * s;
  return bones;
}

// Replaces only positions and normals; the rest of the mesh stays as first written. The handle
// must therefore belong to a mesh built from the same model mesh, with the same vertex order. A
// handle that no longer resolves is skipped.
void rewrite(engine::Assets<engine::Mesh>& meshes, engine::Handle<engine::Mesh> handle, const bmd::BmdMesh& mesh,
             std::span<const glm::mat4> bones) {
  engine::Mesh* target = meshes.get_mut(handle);
  if (target == nullptr) return;
  bmd::PosedMesh posed = bmd::pose_mesh_vertices(mesh, bones);
  target->positions = std::move(posed.positions);
  target->normals = std::move(posed.normals);
}

// Needs a model with at least one part, which the caller's query ensures. Only the first part is
// drawn.
void draw_ghost(engine::World& world, assets::AssetContext& assets, engine::Commands& commands, engine::Entity e,
                Ghost& ghost, const assets::Animated& model, std::uint32_t now) {
  const assets::ModelPart& part = model.parts.front();
  // One material serves the core meshes of the whole ghost, so a single opacity change fades them
  // together.
  engine::StandardMaterial core = assets::unlit_material(std::nullopt, engine::AlphaMode::Blend);
  core.base_color = engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 1.0f);
  const auto core_material = assets.materials.add(std::move(core));
  const std::vector<glm::mat4> bones = animated_pose(model);
  const std::vector<glm::mat4> core_bones = shrunk(bones, kCoreScale);
  if (part.model) {
    for (std::size_t i = 0; i < part.model->meshes.size(); ++i) {
      const bmd::BmdMesh& mesh = part.model->meshes[i];
      const auto path = assets::texture_path_for_model(part.folder, mesh.texture_name);
      const auto inverted = assets::load_texture_variant_inv(assets, path);
      // Without an inverted texture the copies are drawn untextured instead of being left out.
      engine::StandardMaterial dark =
          assets::unlit_material(inverted ? std::optional(inverted->image) : std::nullopt, engine::AlphaMode::Multiply);
      dark.base_color = engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, 1.0f);
      dark.depth_bias = 10000.0f;
      const auto dark_material = assets.materials.add(std::move(dark));
      const auto dark_mesh = assets.meshes.add(assets::write_mesh_vertices(bmd::pose_mesh_vertices(mesh, bones)));
      const auto core_mesh = assets.meshes.add(assets::write_mesh_vertices(bmd::pose_mesh_vertices(mesh, core_bones)));
      // Two copies multiply the background twice: where the inverted texture is 0.5, a quarter of
      // the light behind remains. As children with an identity transform, they follow the ghost's
      // own placement.
      for (int copy = 0; copy < 2; ++copy) {
        commands.spawn(engine::Mesh3d{dark_mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{dark_material},
                       engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{e});
      }
      commands.spawn(engine::Mesh3d{core_mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{core_material},
                     engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{e});
      ghost.parts.push_back({dark_mesh, i, core_mesh});
    }
  }
  ghost.core = core_material;
  // Starting from the current tick keeps the catch-up loop from counting all the ticks before the
  // ghost appeared.
  ghost.tick = now;
  ORV_LOG(info, kGhostLog, "effects: Xelvorn's ghost drawn dark over {} meshes, a black core inside", ghost.parts.size());
  (void)world;
}

}  // namespace

void xelvorn_ghost_dark(engine::World& world) {
  if (!world.has_resource<Scene>()) return;
  std::vector<engine::Entity> ghosts;
  for (auto [e, model, ghost] : world.query<const assets::Animated, const Ghost>()) {
    // A model without parts is passed over and tried again on a later pass.
    if (!model.parts.empty()) ghosts.push_back(e);
  }
  if (ghosts.empty()) return;
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "xelvorn_ghost_dark");
  if (!assets) return;
  const std::uint32_t now = world.resource<Scene>().current_tick;
  engine::Commands commands = world.commands();
  for (const engine::Entity e : ghosts) {
    Ghost* ghost = world.get_mut<Ghost>(e);
    const assets::Animated* model = world.get<assets::Animated>(e);
    if (ghost == nullptr || model == nullptr) continue;
    // Drawn once: a ghost whose model has no meshes keeps its core and is not drawn again.
    if (ghost->parts.empty() && !ghost->core) draw_ghost(world, *assets, commands, e, *ghost, *model, now);
    // Catches up one tick at a time, so the fade does not depend on the frame rate; it relies on
    // the scene's tick only moving forward. At 0.02 per tick, going from 1.0 to 0.2 takes about 40
    // ticks.
    while (ghost->tick != now) {
      ghost->tick += 1;
      if (model->frame > 3.0f && ghost->shade > 0.2f) ghost->shade -= 0.02f;
    }
    if (ghost->core) {
      if (engine::StandardMaterial* core = assets->materials.get_mut(*ghost->core)) {
        core->base_color = engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, ghost->shade);
      }
    }
    const bmd::SharedBmd& bmd = model->parts.front().model;
    if (!bmd) continue;
    // Posed on every pass, even when no tick has gone by, because the meshes hold finished
    // vertices and would otherwise stay frozen while the model's frame moves on.
    const std::vector<glm::mat4> bones = animated_pose(*model);
    const std::vector<glm::mat4> core_bones = shrunk(bones, kCoreScale);
    for (const GhostPart& part : ghost->parts) {
      // The stored index is checked against the model as it is now, so a shorter mesh list is not
      // read past its end.
      if (part.mesh >= bmd->meshes.size()) continue;
      rewrite(assets->meshes, part.dark, bmd->meshes[part.mesh], bones);
      rewrite(assets->meshes, part.core, bmd->meshes[part.mesh], core_bones);
    }
  }
}

}  // namespace orv::effects::xelvorn
