#pragma once
// Messages: double-buffered queues. A message written in a frame is readable until the end of the
// next frame; every system keeps its own cursor per message type, so it sees each message once.
// The queues hold their messages as erased bytes (storage.hpp), so their code compiles once.
#include "engine/core/storage.hpp"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

struct MessageQueue {
  explicit MessageQueue(const TypeOps& ops) : older(ops), newer(ops) {}

  ErasedArray older;
  ErasedArray newer;
  std::uint64_t older_start = 0;
  std::uint64_t newer_start = 0;

  std::uint64_t end() const { return newer_start + newer.size(); }
  std::uint64_t first() const { return older_start; }
  void push_moved(void* message) { newer.push_moved(message); }
  // Once per frame: the older buffer is dropped, this frame's messages become the older ones.
  void swap_buffers() {
    std::swap(older, newer);
    newer.clear();  // keeps its room for the next frame
    older_start = newer_start;
    newer_start = older_start + older.size();
  }
};

// A pass over the messages a system has not read yet. Each message counts as read once it has been
// handed out, so a loop that stops part-way carries on after it next time. The walk indexes the
// two buffers directly; their data pointers are read again per message, so messages written
// during the walk (which may move the newer buffer) are safe.
template <class M, bool Mutable>
class MessageRange {
 public:
  using Ref = std::conditional_t<Mutable, M&, const M&>;

  MessageRange(MessageQueue* queue, std::uint64_t* cursor) : queue_(queue), cursor_(cursor) {
    if (queue_) {
      end_ = queue_->end();
      if (*cursor_ < queue_->first()) *cursor_ = queue_->first();
      begin_ = *cursor_;
      older_start_ = queue_->older_start;
      newer_start_ = queue_->newer_start;
    }
  }

  struct Iterator {
    MessageQueue* queue;
    std::uint64_t* cursor;
    std::uint64_t seq;
    std::uint64_t older_start;
    std::uint64_t newer_start;
    Ref operator*() const {
      *cursor = seq + 1;
      if (seq >= newer_start) return reinterpret_cast<M*>(queue->newer.data())[seq - newer_start];
      return reinterpret_cast<M*>(queue->older.data())[seq - older_start];
    }
    Iterator& operator++() {
      ++seq;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return seq != other.seq; }
  };

  Iterator begin() { return {queue_, cursor_, begin_, older_start_, newer_start_}; }
  Iterator end() { return {queue_, cursor_, end_, older_start_, newer_start_}; }
  std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
  bool empty() const { return begin_ == end_; }
  // Marks everything as read without looking at it.
  void clear() {
    if (queue_) *cursor_ = end_;
  }

 private:
  MessageQueue* queue_ = nullptr;
  std::uint64_t* cursor_ = nullptr;
  std::uint64_t begin_ = 0;
  std::uint64_t end_ = 0;
  std::uint64_t older_start_ = 0;
  std::uint64_t newer_start_ = 0;
};

}  // namespace engine
