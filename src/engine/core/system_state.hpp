#pragma once
// What the world keeps per system: its name, the tick of its last run (for change detection), its
// locals, its message cursors and its command queue.
#include "engine/core/storage.hpp"
#include "engine/core/type_key.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class World;

// A deferred world operation; move-only so commands can carry move-only components.
class CommandOp {
 public:
  template <class F>
  explicit CommandOp(F&& f)
      : data_(new std::decay_t<F>(std::forward<F>(f))),
        call_([](void* d, World& w) { (*static_cast<std::decay_t<F>*>(d))(w); }),
        destroy_([](void* d) { delete static_cast<std::decay_t<F>*>(d); }) {}
  CommandOp(CommandOp&& o) noexcept : data_(std::exchange(o.data_, nullptr)), call_(o.call_), destroy_(o.destroy_) {}
  CommandOp& operator=(CommandOp&& o) noexcept {
    if (this != &o) {
      reset();
      data_ = std::exchange(o.data_, nullptr);
      call_ = o.call_;
      destroy_ = o.destroy_;
    }
    return *this;
  }
  CommandOp(const CommandOp&) = delete;
  CommandOp& operator=(const CommandOp&) = delete;
  ~CommandOp() { reset(); }
  void operator()(World& w) { call_(data_, w); }

 private:
  void reset() {
    if (data_) destroy_(data_);
    data_ = nullptr;
  }
  void* data_;
  void (*call_)(void*, World&);
  void (*destroy_)(void*);
};

struct CommandQueue {
  std::vector<CommandOp> ops;
  bool empty() const { return ops.empty(); }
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
