#pragma once
// Unbounded many-producer, single-consumer channel.
//
//   auto [tx, rx] = engine::channel<int>();
//   tx.send(1);                       // false once the receiver is gone
//   auto r = rx.recv();               // blocks; r.status is ok or disconnected
//   auto r = rx.recv(stop);           // also ends (stopped) once the stop_token is set
//
// Senders are copyable (each copy counts); the receiver is move-only. The channel is
// disconnected for the receiver once every sender is gone and the queue is empty: values sent
// before the last sender went are still delivered.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace engine {

// stopped: the stop_token given to the wait was set and nothing is queued.
enum class RecvStatus : unsigned char { ok, empty, timed_out, disconnected, stopped };

template <class T>
struct Received {
  RecvStatus status = RecvStatus::disconnected;
  std::optional<T> value;  // set exactly when status is ok

  bool ok() const { return status == RecvStatus::ok; }
  bool disconnected() const { return status == RecvStatus::disconnected; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return *value; }
  T* operator->() { return &*value; }
};

namespace detail {

template <class T>
struct ChannelState {
  std::mutex mutex;
  std::condition_variable_any ready;  // _any: waits that a stop_token ends
  std::deque<T> queue;
  std::size_t senders = 1;
  bool receiver_alive = true;
};

}  // namespace detail

template <class T>
class Receiver;

template <class T>
class Sender {
 public:
  Sender() = default;  // a sender of no channel: every send fails
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Sender(const Sender& other) : state_(other.state_) { add_ref(); }
  Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
  Sender& operator=(const Sender& other) {
    if (this != &other) {
      release();
      state_ = other.state_;
      add_ref();
    }
    return *this;
  }
  Sender& operator=(Sender&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~Sender() { release(); }

  // Queues the value; false (the value dropped) when the receiver is gone. Never blocks beyond
  // the queue's lock.
  bool send(T value) const {
    if (!state_) return false;
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->receiver_alive) return false;
      state_->queue.push_back(std::move(value));
    }
    state_->ready.notify_one();
    return true;
  }

  bool receiver_alive() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->receiver_alive;
  }

  // Drops this sender now (as its destruction would).
  void reset() { release(); }

 private:
  void add_ref() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    ++state_->senders;
  }
  void release() {
    if (!state_) return;
    bool last = false;
    {
      std::lock_guard lock(state_->mutex);
      last = --state_->senders == 0;
    }
    if (last) state_->ready.notify_all();
    state_.reset();
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  Receiver() = default;  // a receiver of no channel: always disconnected
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  Receiver(Receiver&& other) noexcept : state_(std::move(other.state_)) {}
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~Receiver() { close(); }

  // Blocks until a value arrives (ok) or every sender is gone with nothing queued
  // (disconnected).
  Received<T> recv() {
    if (!state_) return {};
    std::unique_lock lock(state_->mutex);
    state_->ready.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
    return take(lock);
  }

  // As recv, but gives timed_out after the duration.
  template <class Rep, class Period>
  Received<T> recv_timeout(std::chrono::duration<Rep, Period> timeout) {
    if (!state_) return {};
    std::unique_lock lock(state_->mutex);
    bool woke = state_->ready.wait_for(
        lock, timeout, [&] { return !state_->queue.empty() || state_->senders == 0; });
    if (!woke) return {RecvStatus::timed_out, std::nullopt};
    return take(lock);
  }

  // As recv, but gives stopped once `stop` is set and nothing is queued (what was sent before
  // is still handed out first).
  Received<T> recv(std::stop_token stop) {
    if (!state_) return {};
    std::unique_lock lock(state_->mutex);
    bool woke = state_->ready.wait(lock, stop, [&] { return !state_->queue.empty() || state_->senders == 0; });
    if (!woke) return {RecvStatus::stopped, std::nullopt};
    return take(lock);
  }

  // As recv_timeout, but gives stopped once `stop` is set and nothing is queued.
  template <class Rep, class Period>
  Received<T> recv_timeout(std::chrono::duration<Rep, Period> timeout, std::stop_token stop) {
    if (!state_) return {};
    std::unique_lock lock(state_->mutex);
    bool woke = state_->ready.wait_for(lock, stop, timeout,
                                       [&] { return !state_->queue.empty() || state_->senders == 0; });
    if (!woke) return {stop.stop_requested() ? RecvStatus::stopped : RecvStatus::timed_out, std::nullopt};
    return take(lock);
  }

  // Never blocks: ok, empty or disconnected.
  Received<T> try_recv() {
    if (!state_) return {};
    std::unique_lock lock(state_->mutex);
    if (state_->queue.empty() && state_->senders != 0) return {RecvStatus::empty, std::nullopt};
    return take(lock);
  }

  // Gives up the channel: later sends fail and queued values are dropped.
  void close() {
    if (!state_) return;
    std::deque<T> dropped;
    {
      std::lock_guard lock(state_->mutex);
      state_->receiver_alive = false;
      dropped.swap(state_->queue);
    }
    state_.reset();
  }

 private:
  Received<T> take(std::unique_lock<std::mutex>&) {
    if (state_->queue.empty()) return {RecvStatus::disconnected, std::nullopt};
    Received<T> out{RecvStatus::ok, std::move(state_->queue.front())};
    state_->queue.pop_front();
    return out;
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
struct Channel {
  Sender<T> sender;
  Receiver<T> receiver;
};

template <class T>
Channel<T> channel() {
  auto state = std::make_shared<detail::ChannelState<T>>();
  return Channel<T>{Sender<T>(state), Receiver<T>(state)};
}

}  // namespace engine
