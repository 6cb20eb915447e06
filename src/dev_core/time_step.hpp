#pragma once
// ORV_TIME_STEP: milliseconds every clock advances per frame, so that timed hooks depend only on
// the frame count.
#include <optional>
#include <string_view>

namespace orv::dev {

// Seconds per frame, rounded to whole nanoseconds. 0 (or what rounds to 0) stops every clock:
// nothing timed ever happens. Not a number, negative, endless or above a minute per frame:
// nothing (the clocks follow real time).
std::optional<double> parse_time_step(std::string_view millis);

}  // namespace orv::dev
