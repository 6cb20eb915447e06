#pragma once
// Component storage: one sparse set per component type. Dense arrays hold the values, their
// entities and their change ticks; a paged sparse array maps an entity's index to its dense slot.
#include "engine/core/entity.hpp"
#include "engine/core/type_key.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using Tick = std::uint64_t;
inline constexpr std::uint32_t kNoSlot = UINT32_MAX;

template <class T>
struct Column {
  static constexpr std::uint32_t kPageBits = 12;
  static constexpr std::uint32_t kPageSize = 1u << kPageBits;

  std::vector<T> data;
  std::vector<Entity> entities;
  std::vector<Tick> added;
  std::vector<Tick> changed;
  std::vector<std::unique_ptr<std::uint32_t[]>> pages;  // dense slot + 1, 0 when absent
  int iterating = 0;  // queries walking this column right now

  std::uint32_t find(std::uint32_t index) const {
    std::uint32_t page = index >> kPageBits;
    if (page >= pages.size() || !pages[page]) return kNoSlot;
    return pages[page][index & (kPageSize - 1)] - 1;  // 0 - 1 wraps to kNoSlot
  }
  bool contains(std::uint32_t index) const { return find(index) != kNoSlot; }
  std::size_t size() const { return data.size(); }

  void set_slot(std::uint32_t index, std::uint32_t slot_plus_one) {
    std::uint32_t page = index >> kPageBits;
    if (page >= pages.size()) pages.resize(page + 1);
    if (!pages[page]) pages[page] = std::make_unique<std::uint32_t[]>(kPageSize);
    pages[page][index & (kPageSize - 1)] = slot_plus_one;
  }

  T& push(Entity e, T&& value, Tick tick) {
    data.push_back(std::move(value));
    entities.push_back(e);
    added.push_back(tick);
    changed.push_back(tick);
    set_slot(e.index, static_cast<std::uint32_t>(data.size()));
    return data.back();
  }

  // Swap-remove; the caller has checked presence.
  void erase_slot(std::uint32_t slot) {
    std::uint32_t last = static_cast<std::uint32_t>(data.size() - 1);
    Entity gone = entities[slot];
    if (slot != last) {
      data[slot] = std::move(data[last]);
      entities[slot] = entities[last];
      added[slot] = added[last];
      changed[slot] = changed[last];
      set_slot(entities[slot].index, slot + 1);
    }
    data.pop_back();
    entities.pop_back();
    added.pop_back();
    changed.pop_back();
    set_slot(gone.index, 0);
  }
};

class World;

// The type-erased face of a column, so the world can despawn entities and drop storages without
// knowing the component types.
struct ColumnSlot {
  void* column = nullptr;
  void (*destroy)(void*) = nullptr;
  bool (*contains)(const void*, std::uint32_t) = nullptr;
  int (*iterating)(const void*) = nullptr;
  // Removes the entity's component (after notifying removal) if present.
  void (*remove_for_despawn)(World&, void*, Entity) = nullptr;
  std::string_view name;
};

template <class T>
ColumnSlot make_column_slot();

}  // namespace engine
