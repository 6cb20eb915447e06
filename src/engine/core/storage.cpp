#include "engine/core/storage.hpp"

#include <cstring>

namespace engine {

namespace {

std::byte* allocate(const TypeOps& ops, std::size_t count) {
  return static_cast<std::byte*>(::operator new(count * ops.size, std::align_val_t(ops.align)));
}

void deallocate(const TypeOps& ops, std::byte* data) {
  if (data) ::operator delete(data, std::align_val_t(ops.align));
}

void destroy_range(const TypeOps& ops, std::byte* data, std::size_t count) {
  if (!ops.destroy) return;
  for (std::size_t i = 0; i < count; ++i) ops.destroy(data + i * ops.size);
}

}  // namespace

ErasedArray::~ErasedArray() {
  destroy_range(*ops_, data_, size_);
  deallocate(*ops_, data_);
}

ErasedArray::ErasedArray(ErasedArray&& other) noexcept
    : ops_(other.ops_),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ErasedArray& ErasedArray::operator=(ErasedArray&& other) noexcept {
  if (this != &other) {
    destroy_range(*ops_, data_, size_);
    deallocate(*ops_, data_);
    ops_ = other.ops_;
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void ErasedArray::grow() {
  const TypeOps& ops = *ops_;
  std::size_t capacity = capacity_ ? capacity_ * 2 : 4;
  std::byte* fresh = allocate(ops, capacity);
  if (!ops.move_construct) {
    if (size_) std::memcpy(fresh, data_, size_ * ops.size);
  } else {
    // Moves may throw: a failure leaves the old values where they were.
    std::size_t moved = 0;
    try {
      for (; moved < size_; ++moved) ops.move_construct(fresh + moved * ops.size, data_ + moved * ops.size);
    } catch (...) {
      destroy_range(ops, fresh, moved);
      deallocate(ops, fresh);
      throw;
    }
    destroy_range(ops, data_, size_);
  }
  deallocate(ops, data_);
  data_ = fresh;
  capacity_ = capacity;
}

void ErasedArray::push_moved(void* value) {
  if (size_ == capacity_) grow();
  void* to = data_ + size_ * ops_->size;
  if (ops_->move_construct) {
    ops_->move_construct(to, value);
  } else {
    std::memcpy(to, value, ops_->size);
  }
  ++size_;
}

void ErasedArray::assign_moved(std::size_t i, void* value) {
  void* to = at(i);
  if (to == value) return;
  if (ops_->move_assign) {
    ops_->move_assign(to, value);
  } else {
    std::memcpy(to, value, ops_->size);
  }
}

void ErasedArray::move_last_to(std::size_t i) {
  assign_moved(i, at(size_ - 1));
  pop_back();
}

void ErasedArray::pop_back() {
  --size_;
  if (ops_->destroy) ops_->destroy(at(size_));
}

void ErasedArray::clear() {
  destroy_range(*ops_, data_, size_);
  size_ = 0;
}

void Column::set_slot(std::uint32_t index, std::uint32_t slot_plus_one) {
  std::uint32_t page = index >> kPageBits;
  if (page >= pages.size()) pages.resize(page + 1);
  if (!pages[page]) pages[page] = std::make_unique<std::uint32_t[]>(kPageSize);
  pages[page][index & (kPageSize - 1)] = slot_plus_one;
}

void Column::push_moved(Entity e, void* value, Tick tick) {
  data.push_moved(value);
  entities.push_back(e);
  added.push_back(tick);
  changed.push_back(tick);
  set_slot(e.index, static_cast<std::uint32_t>(data.size()));
}

void Column::erase_slot(std::uint32_t slot) {
  std::uint32_t last = static_cast<std::uint32_t>(data.size() - 1);
  Entity gone = entities[slot];
  if (slot != last) {
    data.move_last_to(slot);
    entities[slot] = entities[last];
    added[slot] = added[last];
    changed[slot] = changed[last];
    set_slot(entities[slot].index, slot + 1);
  } else {
    data.pop_back();
  }
  entities.pop_back();
  added.pop_back();
  changed.pop_back();
  set_slot(gone.index, 0);
}

}  // namespace engine
