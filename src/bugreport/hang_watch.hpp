#pragma once
// Hangs and freezes. The frame loop cannot see its own stall, so a watchdog thread watches the
// time of the last frame: past the threshold (ORV_HANG_SECS, else 10 s) with the window in front
// it marks the run "hung" and saves the log; when frames come back a system marks it "running"
// again and reports the hang. The first freeze (a click that did nothing) of a run is reported once.
#include "engine/core/world.hpp"

#include <atomic>
#include <cstdint>

namespace orv::bugreport {

inline std::atomic<std::uint64_t> last_frame_ms{0};
inline std::atomic<bool> window_focused{true};
inline std::atomic<std::uint64_t> hang_seen_at{0};

std::uint64_t unix_millis_now();

// Started by judge_last_run; runs until the process ends.
void start_hang_watchdog();
// One check of the watchdog at `now_ms`; true when it marked a hang.
bool hang_check(std::uint64_t now_ms, std::uint64_t threshold_ms, bool threshold_given);

// Every frame in every screen: the frame time and the focus.
void frame_heartbeat(engine::World& world);
void frames_back_system(engine::World& world);
void freeze_report_system(engine::World& world);

}  // namespace orv::bugreport
