#include "dev_core/time_step.hpp"

#include "dev_core/switches.hpp"

#include <cmath>

namespace orv::dev {

std::optional<double> parse_time_step(std::string_view millis) {
  const auto ms = parse_f64(millis);
  // NaN fails both comparisons; negative, endless and overlong steps are outside the switch's range.
  if (!ms || !(*ms >= 0.0 && *ms <= 60000.0)) return std::nullopt;
  return std::round(*ms * 1e6) / 1e9 + 0.0;  // + 0.0: "-0" is a step of 0, not of minus 0
}

}  // namespace orv::dev
