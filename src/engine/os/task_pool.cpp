#include "engine/os/task_pool.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <exception>
#include <fmt/format.h>
#include <mutex>
#include <stop_token>
#include <thread>

namespace engine {
namespace detail {

// One loop in flight: chunks are claimed by counting up `next`.
struct LoopJob {
  void (*run)(void*, std::size_t, std::size_t) = nullptr;
  void* context = nullptr;
  std::size_t count = 0;
  std::size_t chunk = 1;
  std::size_t chunks = 0;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex error_mutex;
  std::exception_ptr error;
  std::size_t error_chunk = 0;

  // Claims and runs chunks until none is left.
  void work() {
    for (;;) {
      const std::size_t c = next.fetch_add(1, std::memory_order_relaxed);
      if (c >= chunks) return;
      if (failed.load(std::memory_order_relaxed)) continue;
      const std::size_t begin = c * chunk;
      const std::size_t end = std::min(count, begin + chunk);
      try {
        run(context, begin, end);
      } catch (...) {
        std::lock_guard lock(error_mutex);
        if (!error || c < error_chunk) {
          error = std::current_exception();
          error_chunk = c;
        }
        failed.store(true, std::memory_order_relaxed);
      }
    }
  }
};

struct TaskPoolShared {
  std::mutex mutex;
  std::condition_variable_any wake;  // a new loop was posted
  std::condition_variable idle;      // a worker left the loop
  std::uint64_t generation = 0;      // counts posted loops
  LoopJob* job = nullptr;            // the loop in flight, null between loops
  std::size_t active = 0;            // workers inside `job`
  std::size_t started = 0;           // workers that reached their loop
  std::atomic<bool> busy{false};     // a loop is running (later ones run serially)

  void worker_body(std::stop_token stop) {
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(mutex);
      ++started;
    }
    idle.notify_all();
    for (;;) {
      LoopJob* current = nullptr;
      {
        std::unique_lock lock(mutex);
        if (!wake.wait(lock, stop, [&] { return generation != seen; })) return;
        seen = generation;
        current = job;
        if (!current) continue;
        ++active;
      }
      current->work();
      {
        std::lock_guard lock(mutex);
        --active;
      }
      idle.notify_all();
    }
  }
};

}  // namespace detail

TaskPool::TaskPool(std::size_t threads) : shared_(std::make_unique<detail::TaskPoolShared>()) {
  if (threads == 0) threads = default_thread_count();
  for (std::size_t i = 1; i < threads; ++i) {
    Worker worker = start_worker(fmt::format("orv-task-{}", i),
                                 [shared = shared_.get()](std::stop_token stop) { shared->worker_body(stop); });
    if (worker.joinable()) workers_.push_back(std::move(worker));
  }
  // Ready (and named) before the first loop: a pool's threads exist once it does.
  std::unique_lock lock(shared_->mutex);
  shared_->idle.wait(lock, [&] { return shared_->started == workers_.size(); });
}

TaskPool::TaskPool(TaskPool&&) noexcept = default;

TaskPool& TaskPool::operator=(TaskPool&& other) noexcept {
  if (this != &other) {
    // The old workers are joined before the state they wait on goes.
    workers_.clear();
    workers_ = std::move(other.workers_);
    shared_ = std::move(other.shared_);
  }
  return *this;
}

// Workers are declared after the shared state, so they are joined before it is freed.
TaskPool::~TaskPool() { workers_.clear(); }

void TaskPool::run_chunks(std::size_t count, void (*run)(void*, std::size_t, std::size_t), void* context) {
  if (count == 0) return;
  const bool serial = workers_.empty() || count == 1 || !shared_ ||
                      shared_->busy.exchange(true, std::memory_order_acquire);
  if (serial) {
    run(context, 0, count);
    return;
  }
  detail::TaskPoolShared& s = *shared_;
  detail::LoopJob job;
  job.run = run;
  job.context = context;
  job.count = count;
  // A few chunks per thread, so uneven indices even out.
  job.chunks = std::min(count, threads() * 4);
  job.chunk = (count + job.chunks - 1) / job.chunks;
  job.chunks = (count + job.chunk - 1) / job.chunk;
  {
    std::lock_guard lock(s.mutex);
    s.job = &job;
    ++s.generation;
  }
  s.wake.notify_all();
  job.work();
  {
    std::unique_lock lock(s.mutex);
    s.job = nullptr;
    s.idle.wait(lock, [&] { return s.active == 0; });
  }
  s.busy.store(false, std::memory_order_release);
  if (job.error) std::rethrow_exception(job.error);
}

std::size_t default_thread_count() { return std::max<std::size_t>(1, std::thread::hardware_concurrency()); }

std::optional<std::size_t> parse_thread_count(std::string_view text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value > 256) return std::nullopt;
  return value;
}

}  // namespace engine
