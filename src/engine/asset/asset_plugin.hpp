#pragma once
// Registering asset types and the asset systems.
//
// In First, after the message swap, three sets run in this order:
//   AssetSystems::LoadResults  results of background jobs are applied (values inserted)
//   AssetSystems::TrackDrops   slots whose last strong handle went are freed (unused, removed)
//   AssetEvents                each store's recorded changes are written as AssetEvent<T>
// Systems that react to asset events run after AssetEvents: anything in PreUpdate or later is.
#include "engine/asset/asset_server.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"

#include <cstdint>

namespace engine {

enum class AssetSystems : std::uint8_t { LoadResults, TrackDrops };
struct AssetEvents {};

// Frees the slots whose strong handles are all gone.
template <class T>
void track_asset_drops(World& world) {
  if (!world.resource<Assets<T>>().has_pending_drops()) return;
  std::vector<AssetId> freed = world.resource_mut<Assets<T>>().apply_drops();
  if (world.has_resource<AssetServer>()) {
    AssetServer& server = world.resource_mut<AssetServer>();
    for (AssetId id : freed) server.forget(type_key<T>(), id);
  }
}

// Writes the store's recorded changes as messages.
template <class T>
void write_asset_events(World& world) {
  if (!world.resource<Assets<T>>().has_events()) return;
  for (AssetEvent<T>& event : world.resource_mut<Assets<T>>().take_events()) world.write(event);
}

namespace detail {
// Sets up the asset sets and the load-results system once per app; false when T was already
// registered.
bool begin_asset_type(App& app, TypeKey type);
}  // namespace detail

// Registers Assets<T>, its AssetEvent<T> messages and its systems. Registering twice does nothing.
template <class T>
void init_asset(App& app) {
  if (!detail::begin_asset_type(app, type_key<T>())) return;
  app.insert_resource(Assets<T>{});
  app.add_message<AssetEvent<T>>();
  app.add_systems(First, track_asset_drops<T>).in_set(AssetSystems::TrackDrops);
  app.add_systems(First, write_asset_events<T>).in_set(AssetEvents{});
}

// Runs the finished background jobs' steps (AssetSystems::LoadResults).
void apply_asset_loads(World& world);

// The asset server with its worker pool, and the engine's own asset types: Image (with the
// default image, a white pixel, at kDefaultAssetId) and Shader.
struct AssetPlugin {
  std::uint32_t workers = 2;
  void build(App& app);
};

}  // namespace engine
