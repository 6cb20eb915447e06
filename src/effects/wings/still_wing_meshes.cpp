#include "effects/wings/still_wing_meshes.hpp"

#include "assets/asset_context.hpp"
#include "assets/assets_plugin.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/wings/wing_meshes.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orv::effects {
namespace {

// The rotation an entity has in the world: its own while it has no parent (this frame's, before
// the transforms are propagated), else its last propagated one.
glm::quat still_wing_world_rotation(const engine::World& world, engine::Entity e) {
  if (!world.has<engine::ChildOf>(e)) {
    if (const engine::Transform* tf = world.get<engine::Transform>(e)) return tf->rotation;
  }
  if (const engine::GlobalTransform* g = world.get<engine::GlobalTransform>(e)) {
    const glm::mat3 m(g->matrix);
    return glm::quat_cast(glm::mat3(glm::normalize(m[0]), glm::normalize(m[1]), glm::normalize(m[2])));
  }
  return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// The camera that shows a wing on `layers`: the active 3D camera of the lowest order drawing one
// of them. None: the wing is seen from a camera in the world's own orientation.
std::optional<engine::Entity> still_wing_camera(engine::World& world, engine::RenderLayers layers) {
  std::optional<engine::Entity> best;
  std::int32_t best_order = std::numeric_limits<std::int32_t>::max();
  for (auto [e, camera, camera_layers] :
       world.query<const engine::Camera, engine::Maybe<const engine::RenderLayers>>(engine::With<engine::Camera3d>{})) {
    if (!camera.is_active || camera.order >= best_order) continue;
    if (!layers.intersects(camera_layers ? *camera_layers : engine::RenderLayers{})) continue;
    best = e;
    best_order = camera.order;
  }
  return best;
}

}  // namespace

void refresh_still_wing_meshes(engine::World& world) {
  std::vector<engine::Entity> wings;
  for (auto [e, wing, place] : world.query<const StillWing, const engine::Transform>()) wings.push_back(e);
  if (wings.empty()) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "refresh_still_wing_meshes");
  if (!ctx) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float t = time ? static_cast<float>(time->elapsed_secs_f64 * 1000.0) : 0.0f;

  std::unordered_map<engine::Entity, std::vector<WingBatchKey>> shown;
  for (auto [e, mark, parent] : world.query<const StillWingMesh, const engine::ChildOf>()) {
    shown[parent.parent].push_back(mark.key);
  }
  auto commands = world.commands();
  for (const engine::Entity e : wings) {
    // The glows face the camera: its orientation in the wing's own space.
    const engine::RenderLayers* own_layers = world.get<engine::RenderLayers>(e);
    const engine::RenderLayers layers = own_layers ? *own_layers : engine::RenderLayers{};
    const std::optional<engine::Entity> camera = still_wing_camera(world, layers);
    const glm::quat camera_rotation =
        camera ? still_wing_world_rotation(world, *camera) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat view = glm::conjugate(still_wing_world_rotation(world, e)) * camera_rotation;
    StillWing& wing = *world.get_mut<StillWing>(e);
    build_wing_glow_meshes(wing, *ctx, view, t);
    const std::vector<WingBatchKey>& has = shown[e];
    for (const auto& [key, mesh] : wing.meshes) {
      if (std::ranges::find(has, key) != has.end()) continue;
      // On the wing's layers, so the camera that shows the wing shows its glows.
      commands
          .spawn(engine::Mesh3d{mesh},
                 engine::MeshMaterial3d<engine::StandardMaterial>{sprite_batch_material(*ctx, key.texture, key.mode)},
                 engine::Transform{}, engine::Visibility::Inherited, engine::NoFrustumCulling{}, StillWingMesh{key},
                 layers)
          .insert(engine::ChildOf{e});
    }
  }
}

void add_still_wing_systems(engine::App& app) {
  app.add_systems(engine::PostUpdate, refresh_still_wing_meshes)
      .after(assets::ModelSystems::Animate)
      .before(engine::TransformSystems::Propagate);
}

}  // namespace orv::effects
