#pragma once
// The process-wide record of the hero's step echoes: when each unanswered step went out, the last
// 60 echo delays and the count of echo stalls. One lock guards it; each user holds it only for
// the few operations it names.
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace orv::player {

using StepClock = std::chrono::steady_clock;

struct StepRing {
  std::deque<StepClock::time_point> sent;
  std::deque<float> rtt;  // milliseconds, oldest first, at most kRttSamples
  std::optional<StepClock::time_point> last_report;
  std::uint32_t stalls = 0;
};
inline constexpr std::size_t kRttSamples = 60;

std::mutex& step_ring_lock();
StepRing& step_ring();  // read and write only under step_ring_lock()

// Under the lock: a step went out at `now`.
void ring_push_sent(StepClock::time_point now);
// Under the lock: forgets the unanswered steps (the samples and stalls stay).
void ring_clear_sent();
// Under the lock: one more stall.
void ring_count_stall();
// Under the lock: an echo came at `now`; pops the oldest send and keeps its delay. When a report
// is due (none yet or the last at least 60 s old) it is marked made and the samples are handed
// back for it.
std::optional<std::deque<float>> ring_take_echo(StepClock::time_point now, std::uint32_t* stalls);

}  // namespace orv::player
