/*
 * Lowers and classifies code points by binary search in the included tables, with ASCII answered
 * first without a search. The searches need each table ascending by first and free of overlaps:
 * upper_bound finds the first entry that starts after c, so the one before it is the sole entry
 * that can hold c.
 */
#include "shell/unicode.hpp"

#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace orv::shell {
namespace {

struct LowerRun {
  char32_t first, last;
  std::uint8_t stride;
  std::int32_t delta;
};
struct CharRange {
  char32_t first, last;
};

#include "shell/unicode_tables.inc"

template <std::size_t N>
bool in_ranges(const CharRange (&ranges)[N], char32_t c) {
  const auto* range = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                       [](char32_t v, const CharRange& r) { return v < r.first; });
  return range != std::begin(ranges) && c <= std::prev(range)->last;
}

}  // namespace

char32_t lower_char(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(ascii_lower_char(static_cast<char>(c)));
  const auto* run = std::upper_bound(std::begin(kLowerRuns), std::end(kLowerRuns), c,
                                     [](char32_t v, const LowerRun& r) { return v < r.first; });
  if (run == std::begin(kLowerRuns)) return c;
  --run;
  // The stride lets a run skip letters: with first 0x100, stride 2 and delta 1, 0x102 would become
  // 0x103 while 0x101 stays.
  if (c > run->last || (c - run->first) % run->stride != 0) return c;
  return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

std::string unicode_lower(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t c : to_chars(utf8)) {
    // U+0130 lowers to two characters, which lower_char can't return. Its two bytes become three,
    // so the output may outgrow the reserved size.
    if (c == 0x130) {
      out += 'i';
      append_utf8(out, 0x307);
    } else {
      append_utf8(out, lower_char(c));
    }
  }
  return out;
}

bool is_alphanumeric(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return in_ranges(kAlnumRanges, c);
}

bool is_alphabetic(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return in_ranges(kAlphabeticRanges, c);
}

}  // namespace orv::shell
