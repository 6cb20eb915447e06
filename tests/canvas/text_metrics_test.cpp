// Measuring with the built-in advance tables, and the plain and balanced wraps.
#include "allocation_count.hpp"
#include "canvas/text_metrics.hpp"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

namespace orv::canvas {
namespace {

using Lines = std::vector<std::string>;
using testing::ElementsAre;

TEST(TextMeasure, AdvanceTables) {
  struct Case { char32_t c; std::uint16_t regular, bold; };
  for (Case k : {Case{U' ', 278, 278}, Case{U'i', 222, 278}, Case{U'm', 833, 889}, Case{U'W', 944, 944},
                 Case{U'@', 1015, 975}, Case{U'0', 556, 556}, Case{U'9', 556, 556}, Case{U'~', 584, 584},
                 Case{U'\'', 191, 238}, Case{U'\u20AC', 556, 556}, Case{U'\u00E9', 556, 556}, Case{U'\t', 556, 556}}) {
    EXPECT_EQ(char_advance(k.c, WrapFont::Regular), k.regular) << static_cast<std::uint32_t>(k.c);
    EXPECT_EQ(char_advance(k.c, WrapFont::Bold), k.bold) << static_cast<std::uint32_t>(k.c);
  }
}

TEST(TextMeasure, WidthsAtTenUnitsToTheEm) {
  EXPECT_FLOAT_EQ(text_width("iiiii", WrapFont::Regular), 11.1f);
  EXPECT_FLOAT_EQ(text_width("iiiii", WrapFont::Bold), 13.9f);
  EXPECT_FLOAT_EQ(text_width("\u20AC", WrapFont::Regular), 5.56f);   // one character, not three bytes
  EXPECT_FLOAT_EQ(text_width(std::string(40, 'W'), WrapFont::Regular), 377.6f);
  EXPECT_FLOAT_EQ(text_width("", WrapFont::Regular), 0.0f);
  EXPECT_FLOAT_EQ(text_width("Map", WrapFont::Regular), 19.45f);
  EXPECT_FLOAT_EQ(text_width("Wiki lookup", WrapFont::Regular), 51.12f);
  EXPECT_FLOAT_EQ(text_width("\u00E9\u20AC\U0001F600", WrapFont::Bold), 16.68f);  // two, three and four bytes
  EXPECT_FLOAT_EQ(text_width("\xff\xfe", WrapFont::Regular), 5.56f);  // a lead byte of four, cut off: one character
}

TEST(TextMeasure, MeasuringAllocatesNothing) {
  const std::string text = "Gr\u00FC\u00DFe aus der Werkstatt \u2014 \u20AC 40, \U0001F600 und noch viel mehr Text";
  const std::size_t before = test_alloc::news();
  const float width = text_width(text, WrapFont::Regular) + text_width(text, WrapFont::Bold);
  EXPECT_EQ(test_alloc::news(), before);
  EXPECT_GT(width, 0.0f);
}

TEST(WrapText, ParagraphsAndSpaces) {
  EXPECT_THAT(wrap_text("", WrapFont::Regular, 100), ElementsAre(""));
  EXPECT_THAT(wrap_text("a\n", WrapFont::Regular, 100), ElementsAre("a", ""));
  EXPECT_THAT(wrap_text("a\n\nb", WrapFont::Regular, 100), ElementsAre("a", "", "b"));
  EXPECT_THAT(wrap_text("  several   spaces  ", WrapFont::Regular, 500), ElementsAre("several spaces"));
  // Carriage returns, tabs and Unicode spaces separate words like a space.
  EXPECT_THAT(wrap_text("one\r\ntwo\tthree\u00A0four\u3000five", WrapFont::Regular, 500),
              ElementsAre("one", "two three four five"));
}

TEST(WrapText, BreaksOnlyWhenStrictlyWider) {
  const std::string w40(40, 'W');
  EXPECT_THAT(wrap_text(w40, WrapFont::Regular, 100), ElementsAre(w40));  // never broken inside a word
  EXPECT_THAT(wrap_text("ab " + w40 + " cd", WrapFont::Regular, 100), ElementsAre("ab", w40, "cd"));

  const float exact = text_width("abc def", WrapFont::Regular);
  EXPECT_THAT(wrap_text("abc def", WrapFont::Regular, exact), ElementsAre("abc def"));
  EXPECT_THAT(wrap_text("abc def", WrapFont::Regular, exact - 0.01f), ElementsAre("abc", "def"));
  // Bold letters are wider: the same width breaks the bold text.
  EXPECT_THAT(wrap_text("abc def", WrapFont::Bold, exact), ElementsAre("abc", "def"));
}

TEST(WrapBalanced, EvensTheLines) {
  // At this width the plain wrap leaves a lone last word; the balanced one splits two and two.
  const std::string text = "aaa bbb ccc ddd";
  const float w = text_width("aaa bbb ccc", WrapFont::Regular);
  EXPECT_THAT(wrap_text(text, WrapFont::Regular, w), ElementsAre("aaa bbb ccc", "ddd"));
  EXPECT_THAT(wrap_text_balanced(text, WrapFont::Regular, w), ElementsAre("aaa bbb", "ccc ddd"));
  // A text that fits one line is returned as it is.
  EXPECT_THAT(wrap_text_balanced(text, WrapFont::Regular, 500), ElementsAre(text));
}

TEST(WrapBalanced, ListsBreakAfterCommas) {
  const std::string text = "alpha, beta, gamma, delta";
  const float w = text_width("alpha, beta, gamma,", WrapFont::Regular);
  ASSERT_EQ(wrap_text(text, WrapFont::Regular, w).size(), 2u);
  const Lines lines = wrap_text_balanced(text, WrapFont::Regular, w);
  EXPECT_THAT(lines, ElementsAre("alpha, beta,", "gamma, delta"));
  for (const auto& line : lines) EXPECT_LE(text_width(line, WrapFont::Regular), w);

  // The comma layout wins over an even word layout when it needs no more lines.
  const std::string list = "one, two three four five six";
  const float lw = text_width(list, WrapFont::Regular) - 1.0f;
  EXPECT_THAT(wrap_text_balanced(list, WrapFont::Regular, lw), ElementsAre("one,", "two three four five six"));

  // A line feed turns the comma layout off: the paragraphs wrap word by word.
  const Lines two = wrap_text_balanced("alpha, beta\ngamma, delta", WrapFont::Regular, w);
  EXPECT_THAT(two, ElementsAre("alpha, beta", "gamma, delta"));
}

TEST(WrapBalanced, CommaLayoutNeedingMoreLinesIsRefused) {
  // Word wrap needs two lines; packing whole pieces needs three, so the word layout stays.
  const std::string text = "a, bbbbbbbbbb cccccccccc, d";
  const float w = text_width("a, bbbbbbbbbb", WrapFont::Regular);
  const Lines words = wrap_text(text, WrapFont::Regular, w);
  ASSERT_EQ(words.size(), 2u);
  const Lines lines = wrap_text_balanced(text, WrapFont::Regular, w);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 2), "a,");
  EXPECT_NE(lines[0], "a,");
}

TEST(WrapToWidth, PiecesStayWhole) {
  const std::vector<std::string> pieces = {"one,", "two three,", "four"};
  const float w = text_width("one, two three,", WrapFont::Regular);
  EXPECT_THAT(wrap_to_width(pieces, WrapFont::Regular, w), ElementsAre("one, two three,", "four"));
  EXPECT_THAT(wrap_to_width(pieces, WrapFont::Regular, 1), ElementsAre("one,", "two three,", "four"));
  EXPECT_TRUE(wrap_to_width({}, WrapFont::Regular, 100).empty());  // no empty last line
}

}  // namespace
}  // namespace orv::canvas
