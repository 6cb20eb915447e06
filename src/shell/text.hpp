#pragma once
// Text and number readers shared by the shell's parsers: the strict forms the switches, files
// and server answers are read with (no locale, no leading blanks, nothing after the number).
#include "engine/ascii/letter_case.hpp"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

// ASCII white space: space, tab, line feed, vertical tab, form feed, carriage return (no locale).
constexpr bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Trims ASCII white space.
std::string_view trim(std::string_view text);
// The ASCII letter-case rule for protocol words, commands, file names, hosts and hex: only A to Z
// become a to z, every other byte stays (no locale; names people read fold with unicode_lower).
// It lives in the engine so that the data folders below the shell fold file names by it too.
using ::engine::ascii_lower;
using ::engine::ascii_lower_char;
using ::engine::equals_ascii_ignoring_case;
using ::engine::starts_with_ascii_ignoring_case;
// The runs of text between ASCII white space, in order.
std::vector<std::string_view> words(std::string_view text);
// Every `from` replaced by `to`, left to right, never inside what was put in; an empty `from`
// changes nothing.
std::string replace_all(std::string text, std::string_view from, std::string_view to);
// The number in decimal with a comma before every group of three digits counted from the right
// (1234567 gives "1,234,567"; numbers below 1000 have none): how every window writes amounts.
std::string grouped_digits(std::uint64_t n);
bool is_utf8(std::string_view bytes);
// Outside text as one log line may carry it: control characters (C0, DEL and the C1 controls
// U+0080..U+009F) and backslashes written as escapes (\x0A, \u{9B}, \\), so that no text can
// start a line of its own or steer a terminal; cut to at most `max_bytes` bytes of the original,
// never inside a character.
std::string log_safe(std::string_view text, std::size_t max_bytes = 200);

// An unsigned decimal number of type T: one optional leading "+", then digits only, no
// overflow. An empty text, a lone "+", a "-" or any other character gives nothing.
template <std::unsigned_integral T>
std::optional<T> parse_unsigned(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A decimal floating-point number in the usual syntax: optional sign, digits with an optional
// fraction and exponent, or "inf", "infinity", "nan" in any letter case. Nothing around it (no
// blanks). Values beyond the type's range become infinite, tiny ones zero.
std::optional<double> parse_double(std::string_view text);
std::optional<float> parse_float(std::string_view text);

}  // namespace orv::shell
