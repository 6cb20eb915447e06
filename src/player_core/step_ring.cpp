/*
 * Measures echo delays by pairing each echo with the oldest unanswered send. The ring_ functions
 * take the lock themselves, so a caller must not already hold step_ring_lock(): the mutex is not
 * recursive.
 */
#include "player_core/step_ring.hpp"

namespace orv::player {

std::mutex& step_ring_lock() {
  static std::mutex lock;
  return lock;
}

StepRing& step_ring() {
  static StepRing ring;
  return ring;
}

void ring_push_sent(StepClock::time_point now) {
  std::lock_guard hold(step_ring_lock());
  step_ring().sent.push_back(now);
}

void ring_clear_sent() {
  std::lock_guard hold(step_ring_lock());
  step_ring().sent.clear();
}

void ring_count_stall() {
  std::lock_guard hold(step_ring_lock());
  ++step_ring().stalls;
}

std::optional<std::deque<float>> ring_take_echo(StepClock::time_point now, std::uint32_t* stalls) {
  std::lock_guard hold(step_ring_lock());
  StepRing& ring = step_ring();
  // An echo with no send waiting adds no sample but can still bring a due report.
  if (!ring.sent.empty()) {
    const auto delay = std::chrono::duration<float, std::milli>(now - ring.sent.front()).count();
    ring.sent.pop_front();
    if (ring.rtt.size() >= kRttSamples) ring.rtt.pop_front();
    ring.rtt.push_back(delay);
  }
  if (ring.last_report && now - *ring.last_report < std::chrono::seconds(60)) return std::nullopt;
  ring.last_report = now;
  // Written only when a report is due; neither the count nor the samples are reset by it.
  if (stalls) *stalls = ring.stalls;
  return ring.rtt;
}

}  // namespace orv::player
