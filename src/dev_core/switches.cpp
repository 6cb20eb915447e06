/*
 * Reads developer switches from the environment and parses their values, with an empty optional
 * for whatever is unset or unfit. The env readers chain switch_text with a parser, so callers
 * cannot tell a missing switch from a malformed one.
 */
#include "dev_core/switches.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <charconv>
#include <cmath>

namespace orv::dev {

bool switch_set(const char* name) { return shell::switch_present(name); }

std::optional<std::string> switch_text(const char* name) { return shell::env_text(name); }

std::optional<std::string> shots_folder() {
  if (switch_set("ORV_SHOT")) return std::nullopt;
  auto folder = switch_text("ORV_SHOTS");
  if (!folder || folder->empty()) return std::nullopt;
  return folder;
}

std::optional<std::int32_t> parse_i32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto magnitude = shell::parse_unsigned<std::uint32_t>(text);
  // One sign was stripped above; a plus still in front, as in "++5", is refused here.
  if (!magnitude || (!text.empty() && text.front() == '+')) return std::nullopt;
  // Widened to 64 bits because the magnitude may exceed the signed range: "-2147483648" negates to
  // INT32_MIN and passes, while "2147483648" is turned away by the range test.
  const std::int64_t value = negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> parse_f64(std::string_view text) {
  const auto value = shell::parse_double(text);
  // Finite values only, so callers can compare and calculate without meeting NaN or infinity.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<float> parse_f32(std::string_view text) {
  const auto value = shell::parse_float(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<float> env_f32(const char* name) {
  const auto text = switch_text(name);
  return text ? parse_f32(*text) : std::nullopt;
}

std::optional<std::int32_t> env_i32(const char* name) {
  const auto text = switch_text(name);
  return text ? parse_i32(*text) : std::nullopt;
}

std::optional<std::uint8_t> env_u8(const char* name) {
  const auto text = switch_text(name);
  return text ? shell::parse_unsigned<std::uint8_t>(*text) : std::nullopt;
}

std::optional<std::uint16_t> env_u16(const char* name) {
  const auto text = switch_text(name);
  return text ? shell::parse_unsigned<std::uint16_t>(*text) : std::nullopt;
}

std::vector<std::string_view> split_at(std::string_view text, char at) {
  std::vector<std::string_view> out;
  while (true) {
    const auto cut = text.find(at);
    // Without a further separator, cut is npos and the rest of the text becomes the last piece:
    // "a;b;" gives "a", "b" and "". The pieces are views, so the caller's text must outlive them.
    out.push_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return out;
    text.remove_prefix(cut + 1);
  }
}

}  // namespace orv::dev
