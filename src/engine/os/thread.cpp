/*
 * Starts named threads and manages the handles that own them. Both start functions shorten the
 * name, then have the new thread name itself and set up its alternate signal stack before running
 * the caller's body. A worker also shares a completion flag with its handle, which the worker set
 * polls to join ended threads without waiting on running ones.
 */
#include "engine/os/thread.hpp"

#include "engine/log/log.hpp"
#include "engine/os/fatal_signal.hpp"

#include <pthread.h>

#include <system_error>

namespace engine {

std::string thread_name_for_system(std::string_view name) {
  constexpr std::size_t kMax = 15;
  if (name.size() <= kMax) return std::string(name);
  // With 14 ASCII bytes and then a two-byte character, name[15] is a continuation byte, so cut
  // drops to 14 and the whole character goes.
  std::size_t cut = kMax;
  // Step back over UTF-8 continuation bytes so a character is never split.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut));
}

namespace {

std::function<void()> named_body(std::string name, std::function<void()> fn) {
  return [name = thread_name_for_system(name), fn = std::move(fn)] {
    pthread_setname_np(pthread_self(), name.c_str());
    // Each thread needs its own alternate stack for the fatal-signal handlers to survive a
    // stack overflow there.
    os::ensure_alt_signal_stack();
    fn();
  };
}

}  // namespace

std::thread spawn_thread(std::string name, std::function<void()> fn) {
  try {
    // The name is copied, not moved, because the handler below still logs it.
    return std::thread(named_body(name, std::move(fn)));
  } catch (const std::system_error& e) {
    ORV_LOG(error, "engine::os", "thread: {} not started ({})", name, e.what());
    return {};
  }
}

Worker& Worker::operator=(Worker&& other) noexcept {
  if (this != &other) {
    stop_and_join();
    thread_ = std::move(other.thread_);
    done_ = std::move(other.done_);
  }
  return *this;
}

void Worker::stop_and_join() {
  // Joining an empty thread would throw; this also makes repeated calls harmless.
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

Worker start_worker(std::string name, std::function<void(std::stop_token)> fn) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  try {
    std::jthread thread([name = thread_name_for_system(name), fn = std::move(fn), done](std::stop_token stop) {
      pthread_setname_np(pthread_self(), name.c_str());
      os::ensure_alt_signal_stack();
      fn(std::move(stop));
      // Set last, with release order, so whoever sees finished() return true also sees the body's
      // writes.
      done->store(true, std::memory_order_release);
    });
    return Worker(std::move(thread), std::move(done));
  } catch (const std::system_error& e) {
    ORV_LOG(error, "engine::os", "thread: {} not started ({})", name, e.what());
    return {};
  }
}

void WorkerSet::add(Worker worker) {
  reap_finished();
  if (worker.joinable()) workers.push_back(std::move(worker));
}

void WorkerSet::reap_finished() {
  // Erasing destroys or assigns over each finished Worker, and either one joins its thread.
  std::erase_if(workers, [](const Worker& w) { return w.finished(); });
}

std::size_t WorkerSet::running() const {
  std::size_t n = 0;
  for (const Worker& w : workers) n += !w.finished();
  return n;
}

}  // namespace engine
