/*
 * Passes environment reads on to the shared readers and adds the small conversions the other
 * developer tools need.
 */
#include "dev_view/switches.hpp"

#include "dev_core/switches.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <cmath>

namespace orv::dev {

bool present(const char* name) { return shell::switch_present(name); }

std::optional<std::string> text(const char* name) { return shell::env_text(name); }

std::optional<float> float_of(const char* name) { return env_f32(name); }

std::uint32_t cut_u32(float value) {
  // The bounds come first because casting a float outside the target's range is undefined.
  if (std::isnan(value) || value <= 0.0f) return 0;
  if (value >= 4294967295.0f) return 4294967295u;
  return static_cast<std::uint32_t>(value);
}

// "a,,b" gives three pieces and an empty text gives one empty piece. The pieces point into text,
// which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

std::string vec_text(glm::vec3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

}  // namespace orv::dev
