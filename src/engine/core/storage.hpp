#pragma once
// Component storage: one sparse set per component type. Dense arrays hold the values, their
// entities and their change ticks; a paged sparse array maps an entity's index to its dense slot.
//
// The values are kept as bytes with a small table of the type's move and destroy functions, so the
// storage code compiles once (storage.cpp) instead of once per component type in every file that
// touches one: that per-type code was most of the build's time. Only the casts stay typed.
// Plain types (most components and messages) have no functions in the table: their values move
// as bytes of the table's size, without an indirect call.
#include "engine/core/entity.hpp"
#include "engine/core/type_key.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Tick = std::uint64_t;
inline constexpr std::uint32_t kNoSlot = UINT32_MAX;

// What erased storage needs of a type. A null function means "copy the bytes" (trivially copyable
// types) or "nothing to do" (trivially destructible ones), so plain data adds no code at all.
struct TypeOps {
  std::size_t size = 0;
  std::size_t align = 0;
  void (*move_construct)(void* to, void* from) = nullptr;  // null: memcpy
  void (*move_assign)(void* to, void* from) = nullptr;     // null: memcpy
  void (*destroy)(void* value) = nullptr;                  // null: nothing to do
  std::string_view name;
  bool plain() const { return !move_construct && !destroy; }
};

namespace detail {
template <class T>
void move_construct_as(void* to, void* from) {
  ::new (to) T(std::move(*static_cast<T*>(from)));
}
template <class T>
void move_assign_as(void* to, void* from) {
  *static_cast<T*>(to) = std::move(*static_cast<T*>(from));
}
template <class T>
void destroy_as(void* value) {
  static_cast<T*>(value)->~T();
}
template <class T>
consteval TypeOps make_type_ops() {
  TypeOps ops;
  ops.size = sizeof(T);
  ops.align = alignof(T);
  if constexpr (!std::is_trivially_copyable_v<T>) {
    ops.move_construct = &move_construct_as<T>;
    ops.move_assign = &move_assign_as<T>;
  }
  if constexpr (!std::is_trivially_destructible_v<T>) ops.destroy = &destroy_as<T>;
  ops.name = type_name<T>();
  return ops;
}
template <class T>
inline constexpr bool plain_v = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

// Copies one value of a plain type whose size is known only at run time. Components and messages
// are mostly a few words: overlapping word copies beat a call into memcpy at these sizes.
// (Inlined where GCC sees the source object but not the size, it warns about the branches for
// other sizes, which never run for that object.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline void copy_plain(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<std::byte*>(to);
  const auto* s = static_cast<const std::byte*>(from);
  if (n >= 8 && n <= 32) {
    std::uint64_t a, b, c, e;
    std::memcpy(&a, s, 8);
    std::memcpy(&e, s + n - 8, 8);
    if (n > 16) {
      std::memcpy(&b, s + 8, 8);
      std::memcpy(&c, s + n - 16, 8);
      std::memcpy(d + 8, &b, 8);
      std::memcpy(d + n - 16, &c, 8);
    }
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &e, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else if (n > 0 && n < 4) {
    std::byte a = s[0], b = s[n / 2], c = s[n - 1];
    d[0] = a;
    d[n / 2] = b;
    d[n - 1] = c;
  } else {
    std::memcpy(d, s, n);
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}  // namespace detail

template <class T>
inline constexpr TypeOps type_ops_v = detail::make_type_ops<T>();

// A growable array of one erased type: std::vector's job for the handful of operations storage
// needs (push, swap-remove, clear), done through a TypeOps table.
class ErasedArray {
 public:
  explicit ErasedArray(const TypeOps& ops) : ops_(&ops) {}
  ~ErasedArray();
  ErasedArray(ErasedArray&& other) noexcept;
  ErasedArray& operator=(ErasedArray&& other) noexcept;
  ErasedArray(const ErasedArray&) = delete;
  ErasedArray& operator=(const ErasedArray&) = delete;

  const TypeOps& ops() const { return *ops_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::byte* data() const { return data_; }
  void* at(std::size_t i) const { return data_ + i * ops_->size; }

  // Moves *value in at the end (value stays valid, moved-from).
  void push_moved(void* value);
  // Appends a copy of a plain value whose type is the array's: a bounds check and a fixed-size copy.
  template <class T>
  void push_plain(const T& value) {
    static_assert(detail::plain_v<T>);
    if (size_ == capacity_) [[unlikely]] grow();
    std::memcpy(data_ + size_ * sizeof(T), &value, sizeof(T));
    ++size_;
  }
  void clear();

 private:
  void grow();

  const TypeOps* ops_;
  std::byte* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class World;
struct MessageQueue;

// One component type's sparse set. The values, their entities and their ticks are parallel
// arrays of one length and one capacity, so a push is one bounds check and four stores.
struct Column {
  static constexpr std::uint32_t kPageBits = 12;
  static constexpr std::uint32_t kPageSize = 1u << kPageBits;
  // Which hooks the world keeps for this type (World::Hooks), so an insert checks one byte.
  static constexpr std::uint8_t kOnAdd = 1, kOnInsert = 2, kOnRemove = 4;

  // id: the component's dense id. removed_message: the message id of Removed<T>. required: what
  // RequiredComponents<T> adds, null when nothing.
  Column(std::uint32_t id, const TypeOps& ops, std::uint32_t removed_message, void (*required)(World&, Entity));
  ~Column();
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;

  const TypeOps* type;
  std::byte* data = nullptr;
  Entity* entities = nullptr;
  Tick* added = nullptr;
  Tick* changed = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
  std::byte* bookkeeping = nullptr;  // the block holding entities, added and changed
  // The sparse pages, each kPageSize entries of dense slot + 1 (0 when absent); null until used.
  std::uint32_t** pages = nullptr;
  std::uint32_t page_count = 0;
  std::size_t value_size;
  std::uint32_t id;
  std::uint32_t removed_message;
  void (*required)(World&, Entity);
  // The Removed<T> queue; null while nothing in the program reads Removed<T> (World::removed).
  MessageQueue* removed = nullptr;
  std::uint8_t hooks = 0;
  bool plain;  // values move as bytes and need no destroying
  int iterating = 0;  // queries walking this column right now
  // Zero when a new value (a removal) is the storage's work alone: plain, no hooks, nothing
  // required, not the hierarchy's, no query walking it (World::refresh_quick, lock).
  std::uint32_t insert_blocked = 1;
  std::uint32_t remove_blocked = 1;

  // A query starts (+1) or stops (-1) walking this column.
  void lock(int delta) {
    iterating += delta;
    insert_blocked += std::uint32_t(delta);
    remove_blocked += std::uint32_t(delta);
  }

  const TypeOps& ops() const { return *type; }
  // Where index's dense slot + 1 is kept, null when its page does not exist yet.
  std::uint32_t* sparse_slot(std::uint32_t index) const {
    std::uint32_t page = index >> kPageBits;
    if (page >= page_count || !pages[page]) return nullptr;
    return pages[page] + (index & (kPageSize - 1));
  }
  std::uint32_t find(std::uint32_t index) const {
    const std::uint32_t* sparse = sparse_slot(index);
    return sparse ? *sparse - 1 : kNoSlot;  // 0 - 1 wraps to kNoSlot
  }
  bool contains(std::uint32_t index) const { return find(index) != kNoSlot; }
  std::size_t size() const { return count; }
  void* at(std::uint32_t slot) const { return data + std::size_t(slot) * value_size; }
  template <class T>
  T* values() const {
    return reinterpret_cast<T*>(data);
  }

  // Appends e's value, moved from *value (e must not have one).
  void push_moved(Entity e, void* value, Tick tick) {
    std::uint32_t* sparse = sparse_slot(e.index);
    if (!sparse || count == capacity) [[unlikely]] sparse = make_room(e.index);  // may throw: nothing changed yet
    void* to = at(count);
    if (type->move_construct) {
      type->move_construct(to, value);
    } else {
      detail::copy_plain(to, value, value_size);
    }
    entities[count] = e;
    added[count] = tick;
    changed[count] = tick;
    *sparse = ++count;
  }
  // push_moved for a plain value when e's page exists (`sparse`: its slot there) and there is
  // room; entity_bits: e.bits().
  void push_plain(std::uint32_t* sparse, std::uint64_t entity_bits, const void* value, Tick tick) {
    detail::copy_plain(at(count), value, value_size);
    entities[count] = Entity{static_cast<std::uint32_t>(entity_bits), static_cast<std::uint32_t>(entity_bits >> 32)};
    added[count] = tick;
    changed[count] = tick;
    *sparse = ++count;
  }
  // *at(slot) = std::move(*value)
  void assign_moved(std::uint32_t slot, void* value) {
    void* to = at(slot);
    if (to == value) return;
    if (type->move_assign) {
      type->move_assign(to, value);
    } else {
      detail::copy_plain(to, value, value_size);
    }
  }
  // Swap-remove; the caller has checked presence.
  void erase_slot(std::uint32_t slot) {
    std::uint32_t last = count - 1;
    Entity gone = entities[slot];
    if (slot != last) {
      Entity moved = entities[last];
      assign_moved(slot, at(last));
      entities[slot] = moved;
      added[slot] = added[last];
      changed[slot] = changed[last];
      *sparse_slot(moved.index) = slot + 1;  // present, so its page exists
    }
    if (type->destroy) type->destroy(at(last));
    count = last;
    *sparse_slot(gone.index) = 0;
  }
  // erase_slot for a plain column; `sparse` is the erased entity's sparse slot.
  void erase_plain(std::uint32_t* sparse) {
    std::uint32_t slot = *sparse - 1;
    std::uint32_t last = count - 1;
#if defined(__GNUC__)
    // Removals take the tail one by one: fetch the tail that the next ones will move, and the
    // slots after this one, where entities spawned together and despawned in turn (effects) sit.
    if (last >= 32) {
      __builtin_prefetch(entities + last - 32);
      __builtin_prefetch(added + last - 32);
      __builtin_prefetch(changed + last - 32);
      __builtin_prefetch(data + std::size_t(last - 32) * value_size);
    }
    if (slot + 32 < last) {
      __builtin_prefetch(entities + slot + 32, 1);
      __builtin_prefetch(added + slot + 32, 1);
      __builtin_prefetch(changed + slot + 32, 1);
      __builtin_prefetch(data + std::size_t(slot + 32) * value_size, 1);
    }
#endif
    if (slot != last) {
      Entity moved = entities[last];
      detail::copy_plain(data + std::size_t(slot) * value_size, data + std::size_t(last) * value_size, value_size);
      entities[slot] = moved;
      added[slot] = added[last];
      changed[slot] = changed[last];
      pages[moved.index >> kPageBits][moved.index & (kPageSize - 1)] = slot + 1;
    }
    count = last;
    *sparse = 0;
  }

 private:
  // Makes the page of index and room for one more value; returns the sparse slot.
  std::uint32_t* make_room(std::uint32_t index);
};

}  // namespace engine
