/*
 * Splits, checks and reads text byte by byte. words and trim return views into the caller's text,
 * which must outlive them; replace_all, grouped_digits and log_safe build new strings. parse_float
 * goes through parse_double, which has is_decimal_literal check the shape before std::from_chars
 * computes the value. log_safe relies on is_utf8 to tell whole characters from stray bytes.
 */
#include "shell/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::shell {
namespace {

// digits [. digits?] | . digits, then an optional exponent; the whole text.
bool is_decimal_literal(std::string_view s) {
  std::size_t i = 0, int_digits = 0, frac_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++int_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++frac_digits;
  }
  // "5." and ".5" pass, a lone "." has no digit on either side and fails.
  if (int_digits + frac_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_ascii_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_ascii_space(text[i])) ++i;
    // After trailing blanks start is at the end of the text; this test keeps them from adding an
    // empty word.
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // find matches an empty string at each position, so without this return the loop would never
  // end.
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

std::string grouped_digits(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The count of digits still to come decides: for 1234567 it is 6 at i = 1 and 3 at i = 4,
    // which gives 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string log_safe(std::string_view text, std::size_t max_bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The length of the character starting here (1 for a stray byte).
    std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // The lead byte only suggests a length. When the character is cut short or malformed, this
    // byte alone is taken and escaped, and reading resumes at the next one.
    if (i + n > text.size() || !is_utf8(text.substr(i, n))) n = 1;
    // The limit counts bytes of the input, not of the output: a line feed costs one byte here but
    // adds the four of its escape.
    if (i + n > max_bytes) break;
    if (b < 0x20 || b == 0x7F) {
      out += fmt::format("\\x{:02X}", b);
    } else if (b == '\\') {
      out += "\\\\";
    } else if (n == 1 && b >= 0x80) {
      out += fmt::format("\\x{:02X}", b);  // not UTF-8
    } else if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += fmt::format("\\u{{{:02X}}}", static_cast<unsigned char>(text[i + 1]));
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

bool is_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07;
    else return false;
    // Checked before the loop below, which would otherwise read past the end on a character cut
    // short.
    if (i + len > bytes.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += len;
  }
  return true;
}

std::optional<double> parse_double(std::string_view text) {
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  double sign = negative ? -1.0 : 1.0;
  if (equals_ascii_ignoring_case(body, "inf") || equals_ascii_ignoring_case(body, "infinity"))
    return sign * std::numeric_limits<double>::infinity();
  if (equals_ascii_ignoring_case(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
  // from_chars would accept a minus sign itself, so the shape is settled first: in "+-5" the plus
  // is already off and the "-5" left over fails here.
  if (!is_decimal_literal(body)) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  // from_chars leaves value unchanged on a range error and doesn't say which end was passed, so
  // the text decides: 1e-400 becomes zero and 1e400 infinity, each with the sign read above.
  if (error == std::errc::result_out_of_range) {
    // Past the range: underflow when the exponent is negative, or when there is none and the
    // whole-number part is zero; otherwise overflow.
    auto e = body.find_first_of("eE");
    bool tiny;
    if (e != std::string_view::npos) {
      tiny = e + 1 < body.size() && body[e + 1] == '-';
    } else {
      auto whole = body.substr(0, body.find('.'));
      tiny = whole.find_first_not_of('0') == std::string_view::npos;
    }
    return tiny ? sign * 0.0 : sign * std::numeric_limits<double>::infinity();
  }
  if (error != std::errc{} || end != body.data() + body.size()) return std::nullopt;
  return sign * value;
}

std::optional<float> parse_float(std::string_view text) {
  auto value = parse_double(text);
  if (!value) return std::nullopt;
  // Handled before the cast because converting a finite double beyond float's range is undefined;
  // 1e39 becomes infinity here. NaN and infinity fail isfinite and go through the cast.
  if (std::isfinite(*value) && std::fabs(*value) > std::numeric_limits<float>::max())
    return *value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  return static_cast<float>(*value);
}

}  // namespace orv::shell
