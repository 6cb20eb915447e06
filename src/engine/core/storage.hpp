#pragma once
// Component storage: one sparse set per component type. Dense arrays hold the values, their
// entities and their change ticks; a paged sparse array maps an entity's index to its dense slot.
//
// The values are kept as bytes with a small table of the type's move and destroy functions, so the
// storage code compiles once (storage.cpp) instead of once per component type in every file that
// touches one: that per-type code was most of the build's time. Only the casts stay typed.
#include "engine/core/entity.hpp"
#include "engine/core/type_key.hpp"

#include <cstddef>
#include <cstdint>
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
  // *at(i) = std::move(*value)
  void assign_moved(std::size_t i, void* value);
  // Moves the last value into slot i and drops the last one (i != size - 1).
  void move_last_to(std::size_t i);
  void pop_back();
  void clear();

 private:
  void grow();

  const TypeOps* ops_;
  std::byte* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class World;

struct Column {
  static constexpr std::uint32_t kPageBits = 12;
  static constexpr std::uint32_t kPageSize = 1u << kPageBits;

  // removed_message: the message id of Removed<T>, written when a value is taken off.
  Column(const TypeOps& ops, std::uint32_t removed_message) : data(ops), removed_message(removed_message) {}

  ErasedArray data;
  std::vector<Entity> entities;
  std::vector<Tick> added;
  std::vector<Tick> changed;
  std::vector<std::unique_ptr<std::uint32_t[]>> pages;  // dense slot + 1, 0 when absent
  std::uint32_t removed_message;
  int iterating = 0;  // queries walking this column right now

  const TypeOps& ops() const { return data.ops(); }
  std::uint32_t find(std::uint32_t index) const {
    std::uint32_t page = index >> kPageBits;
    if (page >= pages.size() || !pages[page]) return kNoSlot;
    return pages[page][index & (kPageSize - 1)] - 1;  // 0 - 1 wraps to kNoSlot
  }
  bool contains(std::uint32_t index) const { return find(index) != kNoSlot; }
  std::size_t size() const { return data.size(); }
  void* at(std::uint32_t slot) const { return data.at(slot); }
  template <class T>
  T* values() const {
    return reinterpret_cast<T*>(data.data());
  }

  void set_slot(std::uint32_t index, std::uint32_t slot_plus_one);
  // Appends e's value, moved from *value.
  void push_moved(Entity e, void* value, Tick tick);
  // Swap-remove; the caller has checked presence.
  void erase_slot(std::uint32_t slot);
};

}  // namespace engine
