#pragma once
// What the world keeps per system: its name, the tick of its last run (for change detection), its
// locals, its message cursors and its command queue.
#include "engine/core/storage.hpp"
#include "engine/core/type_key.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class World;

// Deferred world operations, in the order they were pushed. Each is built in place in blocks the
// queue keeps from frame to frame, so a command costs no allocation of its own; once written an op
// never moves, so commands may carry any movable value (move-only components too).
class CommandQueue {
 public:
  CommandQueue() = default;
  ~CommandQueue() { clear(); }
  CommandQueue(CommandQueue&& other) noexcept { swap(other); }
  CommandQueue& operator=(CommandQueue&& other) noexcept {
    if (this != &other) {
      clear();
      swap(other);
    }
    return *this;
  }
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  template <class F>
  void push(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (sizeof(Fn) <= kLargest && alignof(Fn) <= kAlign) {
      void* at = place(sizeof(Fn));
      ::new (at) Fn(std::forward<F>(f));
      record(&run_as<Fn>, std::is_trivially_destructible_v<Fn> ? nullptr : &destroy_as<Fn>, at);
    } else {
      reserve_op();
      record(&run_as<Fn>, &delete_as<Fn>, new Fn(std::forward<F>(f)));
    }
  }
  bool empty() const { return ops_.empty(); }
  std::size_t size() const { return ops_.size(); }
  void run(std::size_t i, World& w) { ops_[i].run(ops_[i].data, w); }
  // Destroys every op; keeps a few blocks for the next frame.
  void clear();
  void swap(CommandQueue& other) noexcept {
    std::swap(ops_, other.ops_);
    std::swap(blocks_, other.blocks_);
    std::swap(block_, other.block_);
    std::swap(used_, other.used_);
  }

 private:
  static constexpr std::size_t kBlockSize = 16 * 1024;
  static constexpr std::size_t kLargest = kBlockSize / 8;  // larger ones get an allocation
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kKeptBlocks = 8;

  struct Op {
    void (*run)(void*, World&);
    void (*destroy)(void*);  // null: nothing to do
    void* data;
  };
  template <class Fn>
  static void run_as(void* d, World& w) {
    (*static_cast<Fn*>(d))(w);
  }
  template <class Fn>
  static void destroy_as(void* d) {
    static_cast<Fn*>(d)->~Fn();
  }
  template <class Fn>
  static void delete_as(void* d) {
    delete static_cast<Fn*>(d);
  }
  // Room for an op of `size` bytes at kAlign in the blocks (and for its record).
  void* place(std::size_t size);
  // Room for one more record, so that record() cannot fail after the op is built.
  void reserve_op();
  void record(void (*run)(void*, World&), void (*destroy)(void*), void* data) noexcept {
    ops_.push_back({run, destroy, data});
  }
  void next_block();

  std::vector<Op> ops_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t block_ = 0;  // the block being filled
  std::size_t used_ = 0;   // bytes of it in use
};

struct SystemState {
  std::string name;
  Tick last_run = 0;
  Tick this_run = 0;
  std::unordered_map<TypeKey, std::shared_ptr<void>> locals;
  std::unordered_map<std::uint32_t, std::uint64_t> cursors;  // message type -> next sequence
  CommandQueue commands;
};

}  // namespace engine
