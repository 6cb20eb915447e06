/*
 * Pins down the text helpers by exact input and output: number parsing, replacing, ASCII case and
 * blanks, log escaping and UTF-8 cutting. The cases sit at the edges where a library or locale
 * routine would answer differently, and many inputs are raw bytes, so the expected results are to
 * be read byte by byte. The tests share no state and can run in any order.
 */
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using orv::shell::parse_double;
using orv::shell::parse_unsigned;

TEST(ParseUnsigned, PlusDigitsAndNoOverflow) {
  EXPECT_EQ(parse_unsigned<std::uint16_t>("65535"), 65535);
  EXPECT_EQ(parse_unsigned<std::uint16_t>("+7"), 7);
  EXPECT_EQ(parse_unsigned<std::uint16_t>("007"), 7);
  // 65536 is one past the 16-bit maximum and must be refused, not wrapped to 0. Even "-0" fails,
  // because a minus sign is not accepted at all.
  for (std::string_view bad : {"", "+", "-1", "-0", "65536", " 1", "1 ", "1a", "++1", "0x10"})
    EXPECT_EQ(parse_unsigned<std::uint16_t>(bad), std::nullopt) << bad;
  EXPECT_EQ(parse_unsigned<std::uint64_t>("18446744073709551615"), 18446744073709551615ull);
  EXPECT_EQ(parse_unsigned<std::uint64_t>("18446744073709551616"), std::nullopt);
}

TEST(ReplaceAll, LeftToRightNeverInsideWhatWasPutIn) {
  using orv::shell::replace_all;
  EXPECT_EQ(replace_all("Keep of the Keep", "Keep", "Castle"), "Castle of the Castle");
  EXPECT_EQ(replace_all("aaa", "a", "aa"), "aaaaaa") << "what was put in is not looked at again";
  // An empty search text would match at every position, so it replaces nothing.
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(replace_all("", "a", "b"), "");
}

TEST(GroupedDigits, ACommaBeforeEachThreeFromTheRight) {
  using orv::shell::grouped_digits;
  for (const auto& [n, text] : std::vector<std::pair<std::uint64_t, std::string_view>>{
           {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {100000, "100,000"},
           {18446744073709551615ull, "18,446,744,073,709,551,615"}})
    EXPECT_EQ(grouped_digits(n), text) << n;
}

// The ASCII rule folds A to Z only: the bytes next to them, and every byte above 0x7F (UTF-8 or a
// Latin-1 capital that a locale's tolower could change), stay.
TEST(AsciiCase, OnlyAToZFold) {
  using namespace orv::shell;
  EXPECT_EQ(ascii_lower("Monster42.BMD @[`{Zz"), "monster42.bmd @[`{zz");
  // É is the two bytes C3 89 in UTF-8, neither of them in A to Z, so only the plain P changes.
  EXPECT_EQ(ascii_lower("ÉPÉE \xC9"), "ÉpÉe \xC9");
  static_assert(ascii_lower_char('Q') == 'q' && ascii_lower_char('@') == '@' && ascii_lower_char('\xC9') == '\xC9');
  struct Case {
    std::string_view a, b;
    bool equal, starts;
  };
  // "[" (5B) and "{" (7B) differ by the same 20 hex as "A" and "a", so a comparison that merely
  // ignored that bit would wrongly match them.
  const Case cases[] = {{"/BUG", "/bug", true, true},       {"/bugs", "/bug", false, true}, {"/bu", "/bug", false, false},
                        {"Épée", "épée", false, false},     {"", "", true, true},           {"Effect/X.OZJ", "effect/", false, true},
                        {"[", "{", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(equals_ascii_ignoring_case(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(equals_ascii_ignoring_case(c.b, c.a), c.equal) << c.b << " " << c.a;
    EXPECT_EQ(starts_with_ascii_ignoring_case(c.a, c.b), c.starts) << c.a << " " << c.b;
  }
}

// White space is the six ASCII blanks, nothing a locale adds: not the information separators
// 0x1C..0x1F, not a no-break space (C2 A0) nor a lone A0 byte.
TEST(AsciiSpace, TrimAndWordsCutAtTheSixBlanksOnly) {
  using namespace orv::shell;
  for (char c : std::string_view(" \t\n\v\f\r")) EXPECT_TRUE(is_ascii_space(c)) << int(c);
  // The length is given because the text holds a zero byte, where a view made from the bare
  // literal would end.
  for (char c : std::string_view("\x1c\x1f\xa0\x85\0a", 6)) EXPECT_FALSE(is_ascii_space(c)) << int(c);
  EXPECT_EQ(trim(" \t\v\f\r\n a b \r\n"), "a b");
  EXPECT_EQ(trim("\xc2\xa0x\x1c"), "\xc2\xa0x\x1c");
  EXPECT_EQ(trim(" \t "), "");
  // The literal is split after \x1c because a hex escape takes in every hex digit that follows,
  // and the f of "four" is one.
  EXPECT_EQ(words("\fone\vtwo  \xc2\xa0three\x1c" "four\n"),
            (std::vector<std::string_view>{"one", "two", "\xc2\xa0three\x1c" "four"}));
  EXPECT_TRUE(words(" \t\n").empty());
}

TEST(ParseFloat, TheUsualDecimalSyntaxAndNothingAround) {
  struct Case {
    std::string_view text;
    double value;
  };
  // Numbers out of range are not refused: 1e400 becomes infinity and 1e-400 becomes zero, each
  // keeping to the side it ran off.
  const Case good[] = {{"1", 1},     {"+1.5", 1.5}, {"-2", -2},      {".5", 0.5},     {"5.", 5},
                       {"1e3", 1e3}, {"2.5E-1", .25}, {"1e400", INFINITY}, {"-1e400", -INFINITY},
                       {"1e-400", 0}, {"inf", INFINITY}, {"-Infinity", -INFINITY}};
  for (const auto& c : good) EXPECT_EQ(parse_double(c.text), c.value) << c.text;
  // NaN equals nothing, itself included, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(*parse_double("NaN")));
  for (std::string_view bad : {"", " 1", "1 ", ".", "e5", "1e", "1e+", "0x10", "nan(1)", "infin", "+-1", "1,5"})
    EXPECT_EQ(parse_double(bad), std::nullopt) << bad;
  EXPECT_EQ(orv::shell::parse_float("1e39"), INFINITY);  // past float's range
}

TEST(LogSafe, OutsideTextCannotBreakOrSteerTheLog) {
  using orv::shell::log_safe;
  EXPECT_EQ(log_safe("Rowan"), "Rowan");
  EXPECT_EQ(log_safe("a\nfake: line\x1b[31m"), "a\\x0Afake: line\\x1B[31m");
  // The backslash is doubled so that a typed "\x0A" in outside text cannot be mistaken for an
  // escaped newline.
  EXPECT_EQ(log_safe("back\\slash\x7f"), "back\\\\slash\\x7F");
  EXPECT_EQ(log_safe("csi \xc2\x9b and \xc3\xa9"), "csi \\u{9B} and \xc3\xa9") << "C1 escaped, other characters kept";
  EXPECT_EQ(log_safe("bad \xff byte"), "bad \\xFF byte");
  // Without a second argument the result is cut at 200.
  EXPECT_EQ(log_safe(std::string(300, 'x')).size(), 200u);
  // The limit counts bytes: é takes bytes three and four, so a limit of 3 would split it and the
  // whole character is dropped.
  EXPECT_EQ(log_safe("ab\xc3\xa9", 3), "ab") << "never half a character";
}

TEST(Utf8, RejectsMalformedOverlongAndSurrogates) {
  EXPECT_TRUE(orv::shell::is_utf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
  // In order: a byte UTF-8 never uses, a lead byte with nothing after it, an overlong "/", the
  // surrogate U+D800, U+110000 just past the last code point, and a continuation byte with no
  // lead.
  for (std::string_view bad : {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "a\x80"})
    EXPECT_FALSE(orv::shell::is_utf8(bad));
}

TEST(Utf8, FirstCharsNeverSplitsACharacter) {
  using orv::shell::first_chars;
  EXPECT_EQ(first_chars("Grüße", 3), "Grü");
  // Counted in characters, not bytes: the first two take 3 and 4 bytes, so 7 bytes come back.
  EXPECT_EQ(first_chars("\xe2\x82\xac\xf0\x9f\x98\x80x", 2), "\xe2\x82\xac\xf0\x9f\x98\x80");
  // C3 would open a two-byte character, but "b" cannot continue it, so FF and C3 each use up one
  // of the three.
  EXPECT_EQ(first_chars("a\xff\xc3" "b", 3), "a\xff\xc3") << "a byte that starts no character counts as one";
  EXPECT_EQ(first_chars("ab", 20), "ab");
  EXPECT_EQ(first_chars("ab", 0), "");
}

}  // namespace
