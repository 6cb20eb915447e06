#include "dev_core/time_step.hpp"

#include "dev_core/switches.hpp"

#include <cmath>

namespace orv::dev {

std::optional<double> parse_time_step(std::string_view millis) {
  const auto ms = parse_f64(millis);
  if (!ms || !(*ms > 0.0) || *ms > 60000.0) return std::nullopt;
  const double secs = std::round(*ms * 1e6) / 1e9;
  if (!(secs > 0.0)) return std::nullopt;  // below half a nanosecond: a step of 0
  return secs;
}

}  // namespace orv::dev
