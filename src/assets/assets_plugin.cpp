/*
 * Wires the module into the app: build registers the cache, material plugins, start-up systems and
 * the ordered post-update sets, and the other functions are systems it schedules or the test for
 * its switch. The start-up system shares the ApplyDark material through a resource. The
 * multisampling system is added only when the environment asks for it, so otherwise it costs
 * nothing per frame.
 */
#include "assets/assets_plugin.hpp"

#include "assets/cache.hpp"
#include "assets/models/edge_shells.hpp"
#include "assets/models/fade_blend.hpp"
#include "assets/models/model_update.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/asset_plugin.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material_plugin.hpp"

#include <cstdlib>
#include <cstring>

namespace orv::assets {

void AssetsPlugin::build(engine::App& app) {
  // A cache inserted before this plugin is built is kept, along with whatever it already holds.
  if (!app.world().has_resource<Cache>()) app.insert_resource(Cache{});
  app.add_plugins(engine::MaterialPlugin<DepthWrittenMaterial>{});
  app.add_plugins(engine::MaterialPlugin<AlphaTestMaterial>{});
  app.add_plugins(engine::MaterialPlugin<OnceDarkMaterial>{});
  app.add_plugins(engine::MaterialPlugin<Extended<ApplyDark>>{});
  engine::init_asset<engine::Shader>(app);
  app.add_systems(engine::Startup, add_material_shaders);
  app.add_systems(engine::Startup, make_apply_dark_material);
  app.configure_sets(engine::PostUpdate, {ModelSystems::ShadowPieces, ModelSystems::Animate, ModelSystems::FadeBlend,
                                          ModelSystems::WorldMeshes, ModelSystems::EdgeShells})
      .chain();
  // A chain orders through a set only while it has systems, and the world meshes' may have none.
  app.configure_sets(engine::PostUpdate, {ModelSystems::EdgeShells})
      .after(ModelSystems::FadeBlend)
      .before(engine::TransformSystems::Propagate);
  app.add_systems(engine::PostUpdate, add_textured_shadow_pieces).in_set(ModelSystems::ShadowPieces);
  app.add_systems(engine::PostUpdate, animate_models).in_set(ModelSystems::Animate);
  app.add_systems(engine::PostUpdate, blend_fading_models).in_set(ModelSystems::FadeBlend);
  app.add_systems(engine::PostUpdate, update_edge_shells).in_set(ModelSystems::EdgeShells);
  // The lights at bones are updated by the bone-lights plugin, which makes them.
  if (msaa_switch_off(std::getenv("ORV_MSAA"))) app.add_systems(engine::Last, msaa_off);
}

// Does nothing without the material store, and then the resource is never inserted. The insert
// goes through the command queue, so the resource appears only once the commands are applied.
void make_apply_dark_material(engine::World& world) {
  auto* store = world.get_resource_mut<engine::Assets<Extended<ApplyDark>>>();
  if (!store) return;
  world.commands().insert_resource(ApplyDarkMaterial{store->add(apply_dark_material())});
}

// Runs every frame, not once, so cameras spawned later are switched as well.
void msaa_off(engine::World& world) {
  // Guards the log line only; cameras are still switched after it is set.
  bool& switched = world.local<bool>();
  for (auto [camera, msaa] : world.query<const engine::Msaa>()) {
    if (msaa == engine::Msaa::Off) continue;
    world.set_if_neq(camera, engine::Msaa::Off);
    if (!switched) {
      switched = true;
      ORV_LOG(info, "orv_client::assets", "assets: multisampling off (ORV_MSAA=0), as on a phone");
    }
  }
}

// An unset variable, an empty one, "00" or "off" all leave multisampling as it is.
bool msaa_switch_off(const char* value) { return value && std::strcmp(value, "0") == 0; }

}  // namespace orv::assets
