#pragma once
// Assets<T>: the store of one asset type, a resource of the world (register it with
// init_asset<T>, asset_plugin.hpp). Index ids come from add() and reserve_handle() and live as long
// as a strong handle does; fixed ids are inserted by the program and live until removed.
//
// Changes are recorded as AssetEvent<T> and written as messages in First (the AssetEvents set), so
// a system ordered after that set (any system in PreUpdate or later) sees each change once, in the
// frame after it was made, or in the same frame for changes made in First before the set.
//
// Main thread only, like every resource; only the handles may travel to other threads.
#include "engine/asset/handle.hpp"
#include "engine/log/log.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

enum class AssetEventKind : std::uint8_t {
  added,     // a value was stored under an id that had none
  modified,  // replaced by insert, or taken with get_mut
  removed,   // the value was taken out (remove, or its last strong handle went)
  unused,    // the last strong handle went; removed follows when a value was stored
};

template <class T>
struct AssetEvent {
  AssetEventKind kind = AssetEventKind::added;
  AssetId id;

  bool is_added(AssetId i) const { return kind == AssetEventKind::added && id == i; }
  bool is_modified(AssetId i) const { return kind == AssetEventKind::modified && id == i; }
  bool is_removed(AssetId i) const { return kind == AssetEventKind::removed && id == i; }
  bool is_unused(AssetId i) const { return kind == AssetEventKind::unused && id == i; }
  friend bool operator==(const AssetEvent&, const AssetEvent&) = default;
};

template <class T>
class Assets {
 public:
  Assets() : drops_(std::make_shared<detail::HandleDrops>()) {}
  Assets(Assets&&) noexcept = default;
  Assets& operator=(Assets&&) noexcept = default;

  // Stores the value in a new slot.
  Handle<T> add(T value) {
    Handle<T> handle = reserve_handle();
    Slot& slot = slots_[handle.id().index()];
    slot.value = std::make_unique<T>(std::move(value));
    ++count_;
    events_.push_back({AssetEventKind::added, handle.id()});
    return handle;
  }

  // A strong handle to a slot with no value yet; insert() fills it later (background loads).
  Handle<T> reserve_handle() {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.live = true;
    const AssetId id = AssetId::from_index(index, slot.generation);
    return Handle<T>(id, std::make_shared<detail::StrongRef>(id, drops_));
  }

  // Stores the value under a fixed id, or under the index id of a slot a strong handle still
  // holds. Replacing a value counts as modified. False (logged) for an index id no handle holds.
  bool insert(AssetId id, T value) {
    std::unique_ptr<T>* place = nullptr;
    if (id.is_fixed()) {
      place = &fixed_[id];
    } else if (Slot* slot = live_slot(id)) {
      place = &slot->value;
    } else {
      ORV_LOG(warn, "engine::asset", "assets: no live slot {} to insert into", id);
      return false;
    }
    const bool replaced = *place != nullptr;
    *place = std::make_unique<T>(std::move(value));
    if (!replaced) ++count_;
    events_.push_back({replaced ? AssetEventKind::modified : AssetEventKind::added, id});
    return true;
  }
  bool insert(const Handle<T>& handle, T value) { return insert(handle.id(), std::move(value)); }

  // Pointers stay valid until that asset is replaced or removed.
  const T* get(AssetId id) const { return find(id); }
  const T* get(const Handle<T>& handle) const { return find(handle.id()); }
  // Counts as a modification (AssetEvent modified) whenever the asset exists.
  T* get_mut(AssetId id) {
    T* value = find(id);
    if (value) events_.push_back({AssetEventKind::modified, id});
    return value;
  }
  T* get_mut(const Handle<T>& handle) { return get_mut(handle.id()); }
  // Write access that is not announced: for the side that consumes the events (a renderer
  // dropping pixels it has uploaded), never for changes others must see.
  T* get_mut_untracked(AssetId id) { return find(id); }

  // Takes the value out. An index slot stays reserved while strong handles hold it (insert may
  // fill it again); a fixed id is forgotten.
  std::optional<T> remove(AssetId id) {
    std::unique_ptr<T> taken;
    if (id.is_fixed()) {
      auto it = fixed_.find(id);
      if (it == fixed_.end()) return std::nullopt;
      taken = std::move(it->second);
      fixed_.erase(it);
    } else if (Slot* slot = live_slot(id); slot && slot->value) {
      taken = std::move(slot->value);
    } else {
      return std::nullopt;
    }
    --count_;
    events_.push_back({AssetEventKind::removed, id});
    return std::optional<T>(std::move(*taken));
  }
  std::optional<T> remove(const Handle<T>& handle) { return remove(handle.id()); }

  bool contains(AssetId id) const { return find(id) != nullptr; }
  bool contains(const Handle<T>& handle) const { return contains(handle.id()); }
  // A fixed id, or an index id whose slot a strong handle still holds (with or without a value).
  bool is_live(AssetId id) const { return id.is_fixed() || live_slot(id) != nullptr; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Every stored asset: index ids in slot order, then fixed ids in no particular order.
  template <class F>
  void for_each(F&& fn) const {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      const Slot& slot = slots_[i];
      if (slot.live && slot.value) fn(AssetId::from_index(i, slot.generation), static_cast<const T&>(*slot.value));
    }
    for (const auto& [id, value] : fixed_) fn(id, static_cast<const T&>(*value));
  }
  std::vector<AssetId> ids() const {
    std::vector<AssetId> out;
    out.reserve(count_);
    for_each([&](AssetId id, const T&) { out.push_back(id); });
    return out;
  }

  // ---- the asset systems' side (main thread, First)

  bool has_pending_drops() const { return drops_->any(); }
  bool has_events() const { return !events_.empty(); }

  // Turns the handle drops reported since the last call into unused (and removed) events and
  // frees those slots. Returns the freed ids.
  std::vector<AssetId> apply_drops() {
    std::vector<AssetId> freed;
    for (AssetId id : drops_->take()) {
      Slot* slot = live_slot(id);
      if (!slot) continue;
      events_.push_back({AssetEventKind::unused, id});
      if (slot->value) {
        slot->value.reset();
        --count_;
        events_.push_back({AssetEventKind::removed, id});
      }
      slot->live = false;
      ++slot->generation;
      free_.push_back(id.index());
      freed.push_back(id);
    }
    return freed;
  }

  std::vector<AssetEvent<T>> take_events() { return std::exchange(events_, {}); }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    bool live = false;  // a strong handle holds it
    std::unique_ptr<T> value;
  };

  Slot* live_slot(AssetId id) {
    return const_cast<Slot*>(std::as_const(*this).live_slot(id));
  }
  const Slot* live_slot(AssetId id) const {
    if (!id.is_index() || id.index() >= slots_.size() || id.high > UINT32_MAX) return nullptr;
    const Slot& slot = slots_[id.index()];
    return slot.live && slot.generation == id.generation() ? &slot : nullptr;
  }
  T* find(AssetId id) const {
    if (id.is_fixed()) {
      auto it = fixed_.find(id);
      return it == fixed_.end() ? nullptr : it->second.get();
    }
    const Slot* slot = live_slot(id);
    return slot ? slot->value.get() : nullptr;
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::unordered_map<AssetId, std::unique_ptr<T>> fixed_;
  std::size_t count_ = 0;
  std::vector<AssetEvent<T>> events_;
  std::shared_ptr<detail::HandleDrops> drops_;
};

}  // namespace engine
