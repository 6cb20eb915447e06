#pragma once
// Handles to assets. A strong handle keeps its asset alive: copies share one reference count, and
// when the last copy goes (on any thread) the store hears of it and removes the asset on the main
// thread (AssetEvent Unused, then Removed). A weak handle is just the id: it keeps nothing alive
// and is how fixed ids are named. Handles compare and hash by id alone, strong or weak.
#include "engine/asset/asset_id.hpp"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Assets;

namespace detail {

// Where a store's strong handles report that their last copy went. Shared by the store and its
// handles, so a handle may outlive the store.
struct HandleDrops {
  std::mutex mutex;
  std::vector<AssetId> dropped;

  void push(AssetId id) {
    std::lock_guard lock(mutex);
    dropped.push_back(id);
  }
  bool any() {
    std::lock_guard lock(mutex);
    return !dropped.empty();
  }
  std::vector<AssetId> take() {
    std::lock_guard lock(mutex);
    return std::exchange(dropped, {});
  }
};

// The shared part of a strong handle; destroyed with its last copy.
struct StrongRef {
  AssetId id;
  std::shared_ptr<HandleDrops> drops;

  StrongRef(AssetId i, std::shared_ptr<HandleDrops> d) : id(i), drops(std::move(d)) {}
  StrongRef(const StrongRef&) = delete;
  StrongRef& operator=(const StrongRef&) = delete;
  ~StrongRef() { drops->push(id); }
};

}  // namespace detail

template <class T>
class Handle {
 public:
  // A weak handle to kDefaultAssetId (the store's default asset).
  Handle() = default;
  static Handle weak(AssetId id) {
    Handle h;
    h.id_ = id;
    return h;
  }

  AssetId id() const { return id_; }
  bool is_strong() const { return strong_ != nullptr; }
  bool is_weak() const { return strong_ == nullptr; }
  // A weak handle to the same asset.
  Handle as_weak() const { return weak(id_); }
  // How many strong handles share this one's count (0 for a weak handle). For tests and tools.
  long strong_count() const { return strong_ ? strong_.use_count() : 0; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
  friend auto operator<=>(const Handle& a, const Handle& b) { return a.id_ <=> b.id_; }

 private:
  friend class Assets<T>;
  Handle(AssetId id, std::shared_ptr<detail::StrongRef> strong) : id_(id), strong_(std::move(strong)) {}

  AssetId id_;
  std::shared_ptr<detail::StrongRef> strong_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
  std::size_t operator()(const engine::Handle<T>& h) const noexcept { return std::hash<engine::AssetId>{}(h.id()); }
};
