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
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace orv::effects {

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
    const glm::quat view = glm::conjugate(world.get<engine::Transform>(e)->rotation);
    StillWing& wing = *world.get_mut<StillWing>(e);
    build_wing_glow_meshes(wing, *ctx, view, t);
    const std::vector<WingBatchKey>& has = shown[e];
    for (const auto& [key, mesh] : wing.meshes) {
      if (std::ranges::find(has, key) != has.end()) continue;
      commands
          .spawn(engine::Mesh3d{mesh},
                 engine::MeshMaterial3d<engine::StandardMaterial>{sprite_batch_material(*ctx, key.texture, key.mode)},
                 engine::Transform{}, engine::Visibility::Inherited, engine::NoFrustumCulling{}, StillWingMesh{key})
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
