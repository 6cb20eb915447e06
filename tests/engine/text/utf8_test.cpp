/*
 * Checks that the UTF-8 helpers agree on malformed input: decoding yields one replacement
 * character per bad byte, and the start and count functions treat each of those bytes as a
 * character of its own.
 */
#include "engine/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::text::decode_utf8;
using engine::text::kReplacementChar;

std::vector<char32_t> decode_all(std::string_view s) {
  std::vector<char32_t> out;
  // The step is the decoder's own length, so the loop ends only while even a bad byte reports at
  // least 1.
  for (std::size_t at = 0; at < s.size(); at += decode_utf8(s, at).length) out.push_back(decode_utf8(s, at).code);
  return out;
}

TEST(Utf8, DecodesWellFormedAndReplacesEveryBadByte) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> chars;
  };
  // The four-byte case without a note encodes 0x110000, one past the last code point, 0x10FFFF.
  const std::vector<Case> cases = {
      {"a\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80", {'a', 0xE9, 0x2013, 0x1F600}},
      {"\xC0\x80", {kReplacementChar, kReplacementChar}},              // overlong NUL
      {"\xE0\x80\xAF", {kReplacementChar, kReplacementChar, kReplacementChar}},  // overlong
      {"\xED\xA0\x80", {kReplacementChar, kReplacementChar, kReplacementChar}},  // surrogate
      {"\xF4\x90\x80\x80", {kReplacementChar, kReplacementChar, kReplacementChar, kReplacementChar}},
      {"\xE2\x82", {kReplacementChar, kReplacementChar}},              // cut short at the end
      {"\xE2\x82x", {kReplacementChar, kReplacementChar, 'x'}},        // cut short mid-text
      {"\x80\xFF\xFE", {kReplacementChar, kReplacementChar, kReplacementChar}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.chars) << testing::PrintToString(c.bytes);
}

TEST(Utf8, CharStartNeverLandsInsideACharacter) {
  const std::string s = "a\xC3\xA9\x80\xE2\x82\xAC\xE2\x82";
  // a | é(1,2) | stray 80 (3) | €(4..6) | E2 (7) | 82 (8)
  const std::vector<std::size_t> expected = {0, 1, 1, 3, 4, 4, 4, 7, 8, 9, 9};
  // The string has 9 bytes, so positions 9 and 10 check that the end and anything past it give 9.
  for (std::size_t at = 0; at < expected.size(); ++at) {
    EXPECT_EQ(engine::text::utf8_char_start(s, at), expected[at]) << "at " << at;
  }
  EXPECT_EQ(engine::text::utf8_char_count(s, 0, s.size()), 6u);
}

}  // namespace
