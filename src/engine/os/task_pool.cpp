#include "engine/os/task_pool.hpp"

#include "engine/log/log.hpp"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fmt/format.h>
#include <mutex>
#include <stop_token>
#include <thread>

namespace engine {
namespace detail {

namespace {

// How long a worker keeps looking for the next loop before it sleeps, and how long the caller
// looks for the last worker to leave before it sleeps. Waking a sleeping thread costs tens of
// microseconds (more on a virtual machine); a frame's loops often follow each other closely, and a
// loop's last chunks end within a few microseconds of each other.
constexpr std::chrono::microseconds kWorkerSpin{100};
constexpr std::chrono::microseconds kCallerSpin{500};

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Polls `done` for up to `budget`, giving the processor away between polls after the first
// few microseconds (on a busy machine the thread it waits for may want this one); whether it came
// true.
template <class Done>
bool spin_until(Done done, std::chrono::microseconds budget) {
  const auto start = std::chrono::steady_clock::now();
  const auto yield_from = start + std::min(budget, std::chrono::microseconds{20});
  const auto until = start + budget;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (done()) return true;
      cpu_relax();
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return done();
    if (now >= yield_from) std::this_thread::yield();
  }
}

}  // namespace

// The pool's one loop in flight and the handshake around it. The loop's fields are written by its
// caller before `open` is set and read by a worker only after it saw `open` set, inside the count
// of `inside`; the caller returns once `open` is cleared and `inside` is back to zero, so no worker
// touches a loop (or what its indices write) after its caller returned.
struct TaskPoolShared {
  void (*run)(void*, std::size_t, std::size_t) = nullptr;
  void* context = nullptr;
  std::size_t count = 0;
  std::size_t spread = 1;  // a claim takes 1/spread of the indices left (at least one)
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex error_mutex;
  std::exception_ptr error;
  std::size_t error_begin = 0;

  std::atomic<bool> open{false};             // the loop takes helpers
  std::atomic<std::uint32_t> generation{0};  // bumped to wake the workers
  std::atomic<std::uint32_t> inside{0};      // workers that may be reading the loop
  std::atomic<std::uint32_t> started{0};     // workers that reached their loop
  std::atomic<bool> busy{false};             // a loop is running (later ones run serially)

  // Claims the next stretch of indices: large ones first, single indices at the end, so threads
  // finish together however uneven the indices' costs are.
  bool claim(std::size_t& begin, std::size_t& end) {
    std::size_t at = next.load(std::memory_order_relaxed);
    for (;;) {
      if (at >= count) return false;
      const std::size_t size = std::max<std::size_t>(1, (count - at) / spread);
      if (next.compare_exchange_weak(at, at + size, std::memory_order_relaxed)) {
        begin = at;
        end = at + size;
        return true;
      }
    }
  }

  // Claims and runs stretches until none is left or one threw.
  void work() {
    std::size_t begin = 0, end = 0;
    while (!failed.load(std::memory_order_relaxed) && claim(begin, end)) {
      try {
        run(context, begin, end);
      } catch (...) {
        std::lock_guard lock(error_mutex);
        if (!error || begin < error_begin) {
          error = std::current_exception();
          error_begin = begin;
        }
        failed.store(true, std::memory_order_relaxed);
      }
    }
  }

  void wake_workers() {
    generation.fetch_add(1, std::memory_order_seq_cst);
    generation.notify_all();
  }

  void worker_body(std::stop_token stop) {
    std::stop_callback wake_on_stop(stop, [this] { wake_workers(); });
    std::uint32_t seen = generation.load(std::memory_order_acquire);
    started.fetch_add(1, std::memory_order_release);
    started.notify_all();
    while (!stop.stop_requested()) {
      if (!spin_until([&] { return generation.load(std::memory_order_acquire) != seen; }, kWorkerSpin)) {
        generation.wait(seen, std::memory_order_acquire);
        continue;
      }
      seen = generation.load(std::memory_order_acquire);
      inside.fetch_add(1, std::memory_order_seq_cst);
      if (open.load(std::memory_order_seq_cst)) work();
      if (inside.fetch_sub(1, std::memory_order_seq_cst) == 1) inside.notify_all();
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
  for (std::uint32_t n; (n = shared_->started.load(std::memory_order_acquire)) != workers_.size();) {
    shared_->started.wait(n, std::memory_order_acquire);
  }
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
  s.run = run;
  s.context = context;
  s.count = count;
  s.spread = 4 * threads();
  s.next.store(0, std::memory_order_relaxed);
  s.failed.store(false, std::memory_order_relaxed);
  s.error = nullptr;
  s.open.store(true, std::memory_order_seq_cst);
  s.wake_workers();
  s.work();
  s.open.store(false, std::memory_order_seq_cst);
  // A worker that joins from here on sees the loop closed and leaves without touching it.
  if (!detail::spin_until([&] { return s.inside.load(std::memory_order_seq_cst) == 0; }, detail::kCallerSpin)) {
    for (std::uint32_t n; (n = s.inside.load(std::memory_order_seq_cst)) != 0;) s.inside.wait(n);
  }
  std::exception_ptr error = std::exchange(s.error, nullptr);
  s.busy.store(false, std::memory_order_release);
  if (error) std::rethrow_exception(error);
}

// The processors this process may run on (a `taskset` or a container's limit), at least 1.
std::size_t default_thread_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<std::size_t>(n);
  }
  return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

std::optional<std::size_t> parse_thread_count(std::string_view text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value > 256) return std::nullopt;
  return value;
}

}  // namespace engine
