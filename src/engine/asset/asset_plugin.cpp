/*
 * Sets up the schedule that asset types share when the first one is registered, and applies
 * finished background jobs to the world.
 */
#include "engine/asset/asset_plugin.hpp"

#include "engine/asset/image_asset.hpp"
#include "engine/asset/shader_asset.hpp"

#include <unordered_set>

namespace engine {

namespace {
// The asset types registered in an app.
struct AssetTypes {
  std::unordered_set<TypeKey> types;
};
}  // namespace

bool detail::begin_asset_type(App& app, TypeKey type) {
  World& world = app.world();
  if (!world.has_resource<AssetTypes>()) {
    world.insert_resource(AssetTypes{});
    app.configure_sets(First, {AssetSystems::LoadResults, AssetSystems::TrackDrops, AssetEvents{}})
        .chain()
        .after(message_update_system);
    app.add_systems(First, apply_asset_loads).in_set(AssetSystems::LoadResults);
  }
  // False for a repeated type, which stops init_asset before it would insert an empty store again.
  return world.resource_mut<AssetTypes>().types.insert(type).second;
}

void apply_asset_loads(World& world) {
  const AssetServer* server = world.get_resource<AssetServer>();
  // pending also counts jobs still running, so apply_finished may find no steps yet.
  if (server && server->pending() > 0) world.resource_mut<AssetServer>().apply_finished(world);
}

void AssetPlugin::build(App& app) {
  app.insert_resource(AssetServer(workers));
  init_asset<Image>(app);
  init_asset<Shader>(app);
  // Must follow init_asset<Image>, which inserts the store looked up here.
  app.world().resource_mut<Assets<Image>>().insert(kDefaultAssetId, default_image());
}

}  // namespace engine
