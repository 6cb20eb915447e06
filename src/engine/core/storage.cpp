/*
 * Allocates, grows and frees arrays of values whose type is known only through a TypeOps table.
 * ErasedArray is one such array; Column pairs its values with entities, ticks and sparse pages,
 * which make_room grows for the inline pushes in the header. Both grow through reallocate and
 * store the new capacity only after it succeeds. Null functions in the table mean copying bytes or
 * destroying nothing.
 */
#include "engine/core/storage.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Raw memory with no values in it; deallocate must get the same ops, because the alignment has to
// match.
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

// A fresh buffer of `capacity` values holding the `size` values of `data`, moved; `data` is freed.
// Moves may throw: a failure leaves the old values where they were.
std::byte* reallocate(const TypeOps& ops, std::byte* data, std::size_t size, std::size_t capacity) {
  std::byte* fresh = allocate(ops, capacity);
  if (!ops.move_construct) {
    // An empty array may have null data, which memcpy must not be given.
    if (size) std::memcpy(fresh, data, size * ops.size);
  } else {
    std::size_t moved = 0;
    try {
      // moved counts the values already built, so a throw at index 3 destroys just 0, 1 and 2 of
      // the new buffer.
      for (; moved < size; ++moved) ops.move_construct(fresh + moved * ops.size, data + moved * ops.size);
    } catch (...) {
      destroy_range(ops, fresh, moved);
      deallocate(ops, fresh);
      throw;
    }
    // Moved-from values are still objects and need their destructor.
    destroy_range(ops, data, size);
  }
  deallocate(ops, data);
  return fresh;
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
    // The old values must go while ops_ still describes their type.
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
  // Capacity goes 0, 16, 32, 64, so repeated pushes rarely reallocate.
  std::size_t capacity = capacity_ ? capacity_ * 2 : 16;
  data_ = reallocate(*ops_, data_, size_, capacity);
  capacity_ = capacity;
}

// value must not point into this array, because growing frees the old buffer before the value is
// read.
void ErasedArray::push_moved(void* value) {
  if (size_ == capacity_) grow();
  void* to = data_ + size_ * ops_->size;
  if (ops_->move_construct) {
    ops_->move_construct(to, value);
  } else {
    detail::copy_plain(to, value, ops_->size);
  }
  // Counted last, so a move that throws leaves the size unchanged.
  ++size_;
}

// Keeps the buffer, so refilling to the same size allocates nothing.
void ErasedArray::clear() {
  destroy_range(*ops_, data_, size_);
  size_ = 0;
}

Column::Column(std::uint32_t id, const TypeOps& ops, std::uint32_t removed_message, void (*required)(World&, Entity))
    : type(&ops),
      value_size(ops.size),
      id(id),
      removed_message(removed_message),
      required(required),
      plain(ops.plain()) {}

Column::~Column() {
  destroy_range(*type, data, count);
  deallocate(*type, data);
  ::operator delete(bookkeeping);
  for (std::uint32_t i = 0; i < page_count; ++i) delete[] pages[i];
  delete[] pages;
}

// Index 5000 falls in page 1, entry 904. Pages never move once made, so sparse slots stay valid
// when the page table grows.
std::uint32_t* Column::make_room(std::uint32_t index) {
  std::uint32_t page = index >> kPageBits;
  if (page >= page_count) {
    std::uint32_t fresh = std::max(page + 1, page_count * 2);
    auto** table = new std::uint32_t*[fresh]();
    std::copy_n(pages, page_count, table);
    delete[] pages;
    pages = table;
    page_count = fresh;
  }
  // Zeroed, since 0 marks an absent entity.
  if (!pages[page]) pages[page] = new std::uint32_t[kPageSize]();
  if (count == capacity) {
    std::uint32_t fresh = capacity ? capacity * 2 : 16;
    // The entities and both ticks share one block, each array starting at its own offset within
    // a 4 KB page (large blocks are page-aligned), and each column at its own: slot k of the
    // arrays of a few columns would otherwise fall in one cache set and evict each other.
    constexpr std::size_t kGap = 21 * 64;
    // Ids 0 to 15 get sixteen different offsets, for example 448 bytes for id 1; id 16 starts over
    // at 0.
    const std::size_t stagger = 64 * ((id * 7) % 16);
    // Eight bytes per entry have to fit an Entity as well as a Tick.
    const std::size_t bytes = std::size_t(fresh) * 8;
    auto* block = static_cast<std::byte*>(::operator new(stagger + 3 * bytes + 2 * kGap));
    // The block is allocated first, so if either allocation fails the column still has its old
    // arrays and capacity. Nothing after this can throw.
    try {
      data = reallocate(*type, data, count, fresh);
    } catch (...) {
      ::operator delete(block);
      throw;
    }
    auto* fresh_entities = reinterpret_cast<Entity*>(block + stagger);
    auto* fresh_added = reinterpret_cast<Tick*>(block + stagger + bytes + kGap);
    auto* fresh_changed = reinterpret_cast<Tick*>(block + stagger + 2 * (bytes + kGap));
    if (count) {
      std::memcpy(static_cast<void*>(fresh_entities), entities, count * sizeof(Entity));
      std::memcpy(fresh_added, added, count * sizeof(Tick));
      std::memcpy(fresh_changed, changed, count * sizeof(Tick));
    }
    ::operator delete(bookkeeping);
    bookkeeping = block;
    entities = fresh_entities;
    added = fresh_added;
    changed = fresh_changed;
    capacity = fresh;
  }
  return &pages[page][index & (kPageSize - 1)];
}

}  // namespace engine
