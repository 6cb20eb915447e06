#pragma once
// A fixed set of worker threads for data-parallel loops inside one system: the pool is made once
// (an App resource, so its threads are joined when the app goes) and `parallel_for` splits an index
// range into chunks that the workers and the calling thread take in turn, returning once every
// index is done. Between loops the workers only wait (a short while awake, then asleep); they touch
// nothing but the loop at hand.
//
// A loop is deterministic when each index writes only its own output: the result is then the
// serial run's, whatever the thread count or the order the chunks ran in.
#include "engine/os/thread.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct TaskPoolShared;
}  // namespace detail

class TaskPool {
 public:
  // `threads` counts every thread a loop runs on, the calling one included: 1 runs every loop
  // serially in the calling thread, 0 takes default_thread_count(). Threads the system refuses
  // are logged and the pool works with those it got.
  explicit TaskPool(std::size_t threads = 0);
  TaskPool(TaskPool&&) noexcept;
  TaskPool& operator=(TaskPool&&) noexcept;
  ~TaskPool();

  // The threads a loop runs on, the calling one included (at least 1).
  std::size_t threads() const { return workers_.size() + 1; }

  // Wakes the workers for a loop the caller starts within `within` (after preparing its inputs,
  // say): they wait for it awake until then instead of waking only once it starts, which costs
  // each a few tens of microseconds or more.
  void expect_loop(std::chrono::microseconds within);

  // Runs run(context, begin, end) over chunks of [0, count); see parallel_for.
  void run_chunks(std::size_t count, void (*run)(void* context, std::size_t begin, std::size_t end), void* context);

 private:
  std::unique_ptr<detail::TaskPoolShared> shared_;
  std::vector<Worker> workers_;
};

// The processors this process may run on (all the hardware's threads unless an affinity mask, a
// `taskset` say, allows fewer), at least 1.
std::size_t default_thread_count();

// A thread count as text ("4"): a decimal from 0 to 256 (0 = the default); nothing otherwise.
std::optional<std::size_t> parse_thread_count(std::string_view text);

// Calls fn(i) for every i in [0, count) and returns once all are done. The range is cut into one
// share per thread, the same cut for the same count every time: each thread starts on its own
// share (so a loop run every frame finds the memory of its indices in the cache that thread left
// it in) and then helps with the others'. Parts shrink to single indices toward the end, so the
// threads finish together however uneven the indices' costs are. A loop started while the pool
// is already running one (a nested loop, or one from another thread) runs serially in its
// caller, as does every loop of a one-thread pool. When fn throws, the parts above the one that
// threw are skipped and those below still run; the exception a serial run would throw (the lowest
// index's) is rethrown once the running parts are done.
template <class F>
void parallel_for(TaskPool& pool, std::size_t count, F&& fn) {
  using Fn = std::remove_reference_t<F>;
  pool.run_chunks(
      count,
      [](void* context, std::size_t begin, std::size_t end) {
        Fn& f = *static_cast<Fn*>(context);
        for (std::size_t i = begin; i < end; ++i) f(i);
      },
      const_cast<void*>(static_cast<const void*>(std::addressof(fn))));
}

// The same with an optional pool: without one the loop runs serially.
template <class F>
void parallel_for(TaskPool* pool, std::size_t count, F&& fn) {
  if (pool) {
    parallel_for(*pool, count, std::forward<F>(fn));
    return;
  }
  for (std::size_t i = 0; i < count; ++i) fn(i);
}

}  // namespace engine
