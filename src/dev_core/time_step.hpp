#pragma once
// ORV_TIME_STEP: milliseconds every clock advances per frame, so that timed hooks depend only on
// the frame count.
#include <optional>
#include <string_view>

namespace orv::dev {

// Seconds per frame, rounded to whole nanoseconds. Not a number, 0 (or what rounds to 0),
// negative or above a minute per frame: nothing (the clocks follow real time, and the run's own
// time limits keep working; a step of 0 would stop every clock and hang a headless run).
std::optional<double> parse_time_step(std::string_view millis);

}  // namespace orv::dev
