#pragma once
// Values made once, on first use, from any thread. Concurrent first callers wait for the one
// that runs the initialiser; everyone then shares the same read-only value.
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

template <class T>
class OnceCell {
 public:
  // The value, made by init() when the cell is still empty.
  template <class F>
  const T& get_or_init(F&& init) {
    if (!ready_.load(std::memory_order_acquire)) {
      std::call_once(once_, [&] {
        value_.emplace(std::forward<F>(init)());
        ready_.store(true, std::memory_order_release);
      });
    }
    return *value_;
  }

  // Stores the value unless the cell already holds one; true when this call stored it.
  bool set(T value) {
    bool stored = false;
    std::call_once(once_, [&] {
      value_.emplace(std::move(value));
      ready_.store(true, std::memory_order_release);
      stored = true;
    });
    return stored;
  }

  // The value, or null while the cell is empty. Never waits.
  const T* get() const {
    return ready_.load(std::memory_order_acquire) ? &*value_ : nullptr;
  }

 private:
  std::once_flag once_;
  std::atomic<bool> ready_{false};
  std::optional<T> value_;
};

// A once-cell that carries its own initialiser: `static engine::Lazy<Table> table{&load_table};`
template <class T>
class Lazy {
 public:
  using Init = T (*)();
  explicit Lazy(Init init) : init_(init) {}
  const T& get() { return cell_.get_or_init(init_); }
  const T& operator*() { return get(); }
  const T* operator->() { return &get(); }

 private:
  Init init_;
  OnceCell<T> cell_;
};

}  // namespace engine
