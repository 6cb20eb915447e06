/*
 * Converts between UTF-8 and code points, and cuts, trims and splits text at character boundaries.
 * Reading goes through sequence_length, which validates one sequence at a byte offset; when it
 * returns 0 the callers step a single byte, so their loops still end on malformed input. Writing
 * goes through append_utf8, which replaces values that have no encoding. The functions that return
 * views copy nothing: the views point into the caller's bytes and last no longer than those do.
 */
#include "shell/utf8.hpp"

#include <algorithm>

namespace orv::shell {
namespace {

// Length of the valid sequence at `i`, 0 when the byte there does not start one.
std::size_t sequence_length(std::string_view s, std::size_t i, char32_t& out) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    out = c;
    return 1;
  }
  std::size_t len = 0;
  // Some lead bytes narrow the range of the second byte: E0 and F0 raise the low bound to refuse
  // overlong forms, ED lowers the high bound to refuse surrogates, and F4 stops at U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c == 0xE0) len = 3, lo = 0xA0;
  else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) len = 3;
  else if (c == 0xED) len = 3, hi = 0x9F;
  else if (c == 0xF0) len = 4, lo = 0x90;
  else if (c >= 0xF1 && c <= 0xF3) len = 4;
  else if (c == 0xF4) len = 4, hi = 0x8F;
  else return 0;
  if (i + len > s.size()) return 0;
  // The mask keeps the lead byte's payload bits. For E2 82 AC, len is 3 and the mask 0x0F, so cp
  // goes 0x2, 0x82, 0x20AC.
  char32_t cp = c & (0xFF >> (len + 1));
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char t = b(i + k);
    if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return 0;
    cp = (cp << 6) | (t & 0x3F);
  }
  out = cp;
  return len;
}

}  // namespace

std::u32string to_chars(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    const std::size_t len = sequence_length(utf8, i, c);
    if (len == 0) {
      out.push_back(U'\uFFFD');
      ++i;
    } else {
      out.push_back(c);
      i += len;
    }
  }
  return out;
}

std::string_view first_chars(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  for (; i < utf8.size() && count > 0; --count) {
    char32_t c = 0;
    // A bad byte has length 0; counting it as one byte keeps the loop moving.
    i += std::max<std::size_t>(sequence_length(utf8, i, c), 1);
  }
  return utf8.substr(0, i);
}

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string to_utf8(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) append_utf8(out, c);
  return out;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view utf8) {
  // Walk whole characters from the front, then find the last non-space character's end.
  std::size_t begin = 0, end = 0, i = 0;
  bool seen = false;
  while (i < utf8.size()) {
    char32_t c = 0;
    std::size_t len = sequence_length(utf8, i, c);
    // A bad byte counts as a visible character, so trimming never removes it.
    if (len == 0) len = 1, c = U'\uFFFD';
    if (!is_white_space(c)) {
      if (!seen) begin = i, seen = true;
      end = i + len;
    }
    i += len;
  }
  return seen ? utf8.substr(begin, end - begin) : std::string_view{};
}

std::size_t white_space_length(std::string_view utf8, std::size_t at) {
  if (at >= utf8.size()) return 0;
  char32_t c = 0;
  const std::size_t len = sequence_length(utf8, at, c);
  return len > 0 && is_white_space(c) ? len : 0;
}

std::vector<std::string_view> white_space_words(std::string_view utf8) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    while (const std::size_t len = white_space_length(utf8, at)) at += len;
    // Stepping by bytes is enough inside a word: a continuation byte starts no sequence, so the
    // word can end only where a whole white-space character begins.
    const std::size_t start = at;
    while (at < utf8.size() && white_space_length(utf8, at) == 0) ++at;
    if (at > start) out.push_back(utf8.substr(start, at - start));
  }
  return out;
}

}  // namespace orv::shell
