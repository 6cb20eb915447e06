#pragma once
// Work that would stall a frame (decoding large files) runs on a small fixed pool of worker
// threads; what it produced is applied on the main thread in First (AssetSystems::LoadResults),
// before that frame's asset events are written.
//
//   Handle<Image> h = load_in_background<Image>(world, "Interface/x.png", [bytes] { return decode(bytes); });
//   ... later: load_state(world, h) is loaded (the image is in Assets<Image>) or failed.
//
// Reading the game's files stays with the program's own readers: the job gets the bytes (or a
// path) from its caller.
#include "engine/asset/assets.hpp"
#include "engine/core/type_key.hpp"
#include "engine/core/world.hpp"
#include "engine/os/outcome.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

enum class LoadState : std::uint8_t {
  none,     // never loaded through the server (added directly, or unknown)
  loading,  // the job has not finished, or its result is not applied yet
  loaded,
  failed,
};

// What a worker job gives back: a step to run on the main thread.
using MainThreadStep = std::function<void(World&)>;

class AssetServer {
 public:
  // workers: threads in the pool (at least one).
  explicit AssetServer(std::uint32_t workers = 2);
  AssetServer(AssetServer&&) noexcept;
  AssetServer& operator=(AssetServer&&) noexcept;
  // Stops the pool: jobs not started are dropped, running ones are waited for.
  ~AssetServer();

  // Runs job on a worker; the step it returns (if any) runs on the main thread in First.
  void spawn(std::function<MainThreadStep()> job);

  // Runs the steps of the jobs finished so far (main thread; the asset systems call it).
  void apply_finished(World& world);
  // Jobs spawned whose steps have not run yet.
  std::size_t pending() const;

  template <class T>
  LoadState load_state(AssetId id) const {
    auto it = loads_.find({type_key<T>(), id});
    return it == loads_.end() ? LoadState::none : it->second.state;
  }
  // The error of a failed load, else empty.
  template <class T>
  std::string load_error(AssetId id) const {
    auto it = loads_.find({type_key<T>(), id});
    return it == loads_.end() ? std::string() : it->second.error;
  }

  // ---- used by load_in_background and the asset systems
  struct LoadKey {
    TypeKey type = nullptr;
    AssetId id;
    friend bool operator==(const LoadKey&, const LoadKey&) = default;
  };
  struct LoadKeyHash {
    std::size_t operator()(const LoadKey& k) const noexcept {
      return std::hash<AssetId>{}(k.id) ^ std::hash<const void*>{}(k.type);
    }
  };
  struct LoadRecord {
    std::string name;
    LoadState state = LoadState::loading;
    std::string error;
  };
  void set_load(TypeKey type, AssetId id, LoadRecord record) { loads_[{type, id}] = std::move(record); }
  LoadRecord* find_load(TypeKey type, AssetId id) {
    auto it = loads_.find({type, id});
    return it == loads_.end() ? nullptr : &it->second;
  }
  // Forgets the records of slots that were freed.
  void forget(TypeKey type, AssetId id) { loads_.erase({type, id}); }

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
  std::unordered_map<LoadKey, LoadRecord, LoadKeyHash> loads_;
};

// Reserves a handle now and fills it with the job's value once a worker has run it; a failure is
// logged with `name` and leaves the slot empty. When every strong handle is dropped before the
// job ends, the result is thrown away. Needs the AssetServer resource (AssetPlugin).
template <class T>
Handle<T> load_in_background(World& world, std::string name, std::function<Outcome<T>()> job) {
  Handle<T> handle = world.resource_mut<Assets<T>>().reserve_handle();
  const AssetId id = handle.id();
  AssetServer& server = world.resource_mut<AssetServer>();
  server.set_load(type_key<T>(), id, {name, LoadState::loading, {}});
  server.spawn([id, job = std::move(job)]() -> MainThreadStep {
    auto result = std::make_shared<Outcome<T>>(job());
    return [id, result](World& w) {
      AssetServer* server = w.get_resource_mut<AssetServer>();
      Assets<T>* assets = w.get_resource_mut<Assets<T>>();
      AssetServer::LoadRecord* record = server ? server->find_load(type_key<T>(), id) : nullptr;
      if (!assets || !record || !assets->is_live(id)) return;  // every handle went meanwhile
      if (result->ok()) {
        assets->insert(id, std::move(**result));
        record->state = LoadState::loaded;
      } else {
        record->state = LoadState::failed;
        record->error = result->error;
        ORV_LOG(warn, "engine::asset", "assets: {} failed to load: {}", record->name, result->error);
      }
    };
  });
  return handle;
}

template <class T>
LoadState load_state(const World& world, const Handle<T>& handle) {
  const AssetServer* server = world.get_resource<AssetServer>();
  return server ? server->load_state<T>(handle.id()) : LoadState::none;
}

}  // namespace engine
