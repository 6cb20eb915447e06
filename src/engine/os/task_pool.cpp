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

using Clock = std::chrono::steady_clock;

// Polls `done` until `until`, giving the processor away between polls after the first few
// microseconds (on a busy machine the thread it waits for may want this one); whether it came
// true.
template <class Done>
bool spin_until(Done done, Clock::time_point until) {
  const auto start = Clock::now();
  const auto yield_from = std::min(until, start + std::chrono::microseconds{20});
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (done()) return true;
      cpu_relax();
    }
    const auto now = Clock::now();
    if (now >= until) return done();
    if (now >= yield_from) std::this_thread::yield();
  }
}

}  // namespace

// A stretch of a loop's indices that one thread starts on and the others help with once their
// own is done. On a cache line of its own: every claim writes it.
struct alignas(64) Share {
  std::atomic<std::size_t> next{0};
  std::size_t end = 0;

  // Claims the next part: a quarter of what is left (at least one index), so the last parts are
  // single indices and threads finish together however uneven the indices' costs are.
  bool claim(std::size_t& begin, std::size_t& stop) {
    std::size_t at = next.load(std::memory_order_relaxed);
    for (;;) {
      if (at >= end) return false;
      const std::size_t size = std::max<std::size_t>(1, (end - at) / 4);
      if (next.compare_exchange_weak(at, at + size, std::memory_order_relaxed)) {
        begin = at;
        stop = at + size;
        return true;
      }
    }
  }
};

// The pool's one loop in flight and the handshake around it. The loop's fields are written by its
// caller before `open` is set and read by a worker only after it saw `open` set, inside the count
// of `inside`; the caller returns once `open` is cleared and `inside` is back to zero, so no worker
// touches a loop (or what its indices write) after its caller returned.
//
// The range is cut into one share per thread, the same cut for the same count every time: thread
// k starts on share k (the caller on share 0), so a loop run every frame gives each thread the
// indices it had the frame before, whose memory its cache still holds. A thread done with its
// share helps with the next ones in turn.
struct TaskPoolShared {
  void (*run)(void*, std::size_t, std::size_t) = nullptr;
  void* context = nullptr;
  std::unique_ptr<Share[]> shares;
  std::size_t share_count = 0;  // the loop's: the pool's threads
  std::atomic<std::size_t> failed_at{kNone};  // the lowest first index of a part that threw
  std::mutex error_mutex;
  std::exception_ptr error;

  std::atomic<bool> open{false};             // the loop takes helpers
  std::atomic<std::uint32_t> generation{0};  // bumped to wake the workers
  std::atomic<std::uint32_t> inside{0};      // workers that may be reading the loop
  std::atomic<std::uint32_t> started{0};     // workers that reached their loop (their number)
  std::atomic<bool> busy{false};             // a loop is running (later ones run serially)
  std::atomic<Clock::rep> look_until{0};     // expect_loop's: workers stay awake until then

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Runs parts, its own share's first, until none is left. A part above one that threw is
  // skipped; the parts below it still run, so the exception kept is the one a serial run throws.
  void work(std::size_t self) {
    for (std::size_t k = 0; k < share_count; ++k) {
      Share& share = shares[(self + k) % share_count];
      std::size_t begin = 0, end = 0;
      while (share.claim(begin, end)) {
        if (begin > failed_at.load(std::memory_order_relaxed)) break;
        try {
          run(context, begin, end);
        } catch (...) {
          std::lock_guard lock(error_mutex);
          if (begin < failed_at.load(std::memory_order_relaxed)) {
            error = std::current_exception();
            failed_at.store(begin, std::memory_order_relaxed);
          }
        }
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
    const std::size_t self = started.fetch_add(1, std::memory_order_release) + 1;
    started.notify_all();
    while (!stop.stop_requested()) {
      const Clock::time_point expected{Clock::duration(look_until.load(std::memory_order_relaxed))};
      const Clock::time_point until = std::max(Clock::now() + kWorkerSpin, expected);
      if (!spin_until([&] { return generation.load(std::memory_order_acquire) != seen; }, until)) {
        generation.wait(seen, std::memory_order_acquire);
        continue;
      }
      seen = generation.load(std::memory_order_acquire);
      inside.fetch_add(1, std::memory_order_seq_cst);
      if (open.load(std::memory_order_seq_cst)) work(self);
      if (inside.fetch_sub(1, std::memory_order_seq_cst) == 1) inside.notify_all();
    }
  }
};

}  // namespace detail

TaskPool::TaskPool(std::size_t threads) : shared_(std::make_unique<detail::TaskPoolShared>()) {
  if (threads == 0) threads = default_thread_count();
  shared_->shares = std::make_unique<detail::Share[]>(threads);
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

void TaskPool::expect_loop(std::chrono::microseconds within) {
  if (workers_.empty() || !shared_) return;
  shared_->look_until.store((detail::Clock::now() + within).time_since_epoch().count(), std::memory_order_relaxed);
  shared_->wake_workers();
}

void TaskPool::run_chunks(std::size_t count, void (*run)(void*, std::size_t, std::size_t), void* context) {
  if (shared_) shared_->look_until.store(0, std::memory_order_relaxed);  // the loop expected is this one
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
  s.share_count = threads();
  for (std::size_t k = 0; k < s.share_count; ++k) {
    s.shares[k].next.store(count * k / s.share_count, std::memory_order_relaxed);
    s.shares[k].end = count * (k + 1) / s.share_count;
  }
  s.failed_at.store(detail::TaskPoolShared::kNone, std::memory_order_relaxed);
  s.error = nullptr;
  s.open.store(true, std::memory_order_seq_cst);
  s.wake_workers();
  s.work(0);
  s.open.store(false, std::memory_order_seq_cst);
  // A worker that joins from here on sees the loop closed and leaves without touching it.
  if (!detail::spin_until([&] { return s.inside.load(std::memory_order_seq_cst) == 0; },
                          detail::Clock::now() + detail::kCallerSpin)) {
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
