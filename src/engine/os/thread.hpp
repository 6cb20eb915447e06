#pragma once
// Named threads and one-shot jobs. Thread names show in debuggers, `top -H` and crash reports;
// the system keeps at most 15 bytes of a name.
#include "engine/os/channel.hpp"

#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

// Starts fn on a new thread named `name`. When the system refuses a thread, the error is logged
// and the returned thread is not joinable.
std::thread spawn_thread(std::string name, std::function<void()> fn);

// Starts fn on a new detached thread; false (logged) when the system refuses a thread.
bool spawn_detached(std::string name, std::function<void()> fn);

// The name cut to what the system keeps (15 bytes, never inside a UTF-8 character).
std::string thread_name_for_system(std::string_view name);

// Runs fn once on a detached named thread and hands its result over the returned receiver.
// The receiver reports disconnected when the thread could not be started.
template <class F>
auto start_job(std::string name, F fn) -> Receiver<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  auto [tx, rx] = channel<R>();
  spawn_detached(std::move(name), [tx = std::move(tx), fn = std::move(fn)]() mutable {
    tx.send(fn());
  });
  return std::move(rx);
}

}  // namespace engine
