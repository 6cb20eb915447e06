/*
 * Decodes UTF-8 one character at a time and answers position questions with the same splitting.
 * utf8_char_start and utf8_char_count both defer to decode_utf8, so the three agree on boundaries
 * even in malformed text.
 */
#include "engine/text/utf8.hpp"

namespace engine::text {

namespace {
bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

Utf8Char decode_utf8(std::string_view text, std::size_t at) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const std::size_t left = text.size() - at;
  const unsigned char b0 = s[0];
  if (b0 < 0x80) return {b0, 1};
  std::uint32_t length;
  char32_t code;
  char32_t min;
  // C0 and C1 could only begin overlong forms, so leads start at C2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, code = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, code = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, code = b0 & 0x07, min = 0x10000;
  } else {
    return {kReplacementChar, 1};
  }
  if (left < length) return {kReplacementChar, 1};
  for (std::uint32_t i = 1; i < length; ++i) {
    if (!continuation(s[i])) return {kReplacementChar, 1};
    // Each step appends six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (s[i] & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {kReplacementChar, 1};
  return {code, length};
}

std::size_t utf8_char_start(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  if (!continuation(s[at])) return at;
  // Three steps back are enough, since a sequence has at most four bytes.
  for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (continuation(s[start])) continue;
    // A lead byte: `at` belongs to it only when its sequence is well formed and reaches `at`.
    return decode_utf8(text, start).length > back ? start : at;
  }
  return at;  // a stray continuation byte reads as a character of its own
}

std::size_t utf8_char_count(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  if (to > text.size()) to = text.size();
  // A character that starts before to is counted whole, even if it ends past it.
  for (std::size_t at = from; at < to; at += decode_utf8(text, at).length) ++count;
  return count;
}

}  // namespace engine::text
