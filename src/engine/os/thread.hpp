#pragma once
// Named threads and the handles that own them. Thread names show in debuggers, `top -H` and crash
// reports; the system keeps at most 15 bytes of a name.
//
// Every thread that reads state it does not own is a Worker kept by the owner of that state:
// dropping the Worker asks the thread to stop (its stop_token, which the body uses to leave a
// blocking wait: Receiver::recv with the token, a std::stop_callback that shuts a socket) and then
// joins it, so no thread outlives what it reads.
#include "engine/os/channel.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Starts fn on a new thread named `name`. When the system refuses a thread, the error is logged
// and the returned thread is not joinable.
std::thread spawn_thread(std::string name, std::function<void()> fn);

// The name cut to what the system keeps (15 bytes, never inside a UTF-8 character).
std::string thread_name_for_system(std::string_view name);

// An owned, joinable thread. Move-only; dropping or reassigning it asks the thread to stop and
// joins it, so the body must leave soon after its stop_token is set.
class Worker {
 public:
  Worker() = default;
  Worker(Worker&&) noexcept = default;
  Worker& operator=(Worker&& other) noexcept;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker() { stop_and_join(); }

  // False for an empty handle (never started, already joined, or moved from).
  bool joinable() const { return thread_.joinable(); }
  // The body has returned (joining will not wait); true for an empty handle.
  bool finished() const { return !done_ || done_->load(std::memory_order_acquire); }
  void request_stop() { thread_.request_stop(); }
  // Asks the thread to stop and waits for it to end.
  void stop_and_join();

  // Used by start_worker.
  Worker(std::jthread thread, std::shared_ptr<std::atomic<bool>> done)
      : thread_(std::move(thread)), done_(std::move(done)) {}

 private:
  std::jthread thread_;
  std::shared_ptr<std::atomic<bool>> done_;
};

// Starts fn(stop_token) on a new thread named `name`. When the system refuses a thread, the error
// is logged and the returned Worker is empty.
Worker start_worker(std::string name, std::function<void(std::stop_token)> fn);

// Workers whose results nobody waits for (a background save, a check that stores its finding):
// kept by the owner of what they touch (an App resource, say) and joined when it is dropped.
struct WorkerSet {
  std::vector<Worker> workers;
  // Keeps the worker, first joining those already finished.
  void add(Worker worker);
  // Joins the finished workers; never waits for a running one.
  void reap_finished();
  std::size_t running() const;
};

// A one-shot job: its result arrives on `result`; dropping the Job stops and joins the thread.
// `result` is declared first so the thread is joined before the receiver goes.
template <class T>
struct Job {
  Receiver<T> result;
  Worker worker;
};

// Runs fn once on a named thread (fn may take the stop_token) and hands its result over the
// Job's receiver. The receiver reports disconnected when the thread could not be started.
template <class F>
auto start_job(std::string name, F fn) {
  constexpr bool kTakesToken = std::is_invocable_v<F&, std::stop_token>;
  using R = typename std::conditional_t<kTakesToken, std::invoke_result<F&, std::stop_token>,
                                        std::invoke_result<F&>>::type;
  auto [tx, rx] = channel<R>();
  // std::function wants a copyable callable: the move-only parts travel behind a shared pointer.
  auto parts = std::make_shared<std::pair<Sender<R>, F>>(std::move(tx), std::move(fn));
  Worker worker = start_worker(std::move(name), [parts](std::stop_token stop) {
    if constexpr (kTakesToken) {
      parts->first.send(parts->second(stop));
    } else {
      parts->first.send(parts->second());
    }
    parts->first.reset();
  });
  return Job<R>{std::move(rx), std::move(worker)};
}

}  // namespace engine
