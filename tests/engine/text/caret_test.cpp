#include "engine/text/caret.hpp"
#include "text_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine::text;
using text_test::lay_out;

TEST(Caret, PositionFromByteOffset) {
  const FontStore store = text_test::tiny_store();
  const TextLayoutResult layout = lay_out(store, "ab cd");
  struct Case {
    std::size_t byte;
    std::uint32_t at;
    float x;
  };
  // x is 6 times the byte. Offset 99 lies past the five bytes of text and is clamped to the end,
  // giving byte 5 at x 30.
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 6}, Case{3, 3, 18}, Case{5, 5, 30}, Case{99, 5, 30}}) {
    const CaretPosition caret = caret_position(layout, c.byte);
    EXPECT_EQ(caret.byte, c.at) << c.byte;
    EXPECT_FLOAT_EQ(caret.x, c.x) << c.byte;
    EXPECT_EQ(caret.line, 0u);
    EXPECT_FLOAT_EQ(caret.height, 12);
  }
  // Alignment moves the caret with the line.
  EXPECT_FLOAT_EQ(caret_position(lay_out(store, "ab", 60, Justify::centre), 1).x, 30);
}

TEST(Caret, InsideAMultiByteCharacterSnapsToItsStart) {
  const FontStore store = text_test::tiny_store();
  // The characters start at bytes 0, 1, 3 and 6. The literal is split before b because b is a hex
  // digit and would otherwise be read as part of the \xAC escape.
  const TextLayoutResult layout = lay_out(store, "a\xC3\xA9\xE2\x82\xAC" "b");  // a é € b
  const CaretPosition e_acute = caret_position(layout, 1);
  EXPECT_EQ(caret_position(layout, 2).byte, 1u);
  EXPECT_FLOAT_EQ(caret_position(layout, 2).x, e_acute.x);
  const CaretPosition euro = caret_position(layout, 3);
  for (std::size_t inside : {4, 5}) {
    EXPECT_EQ(caret_position(layout, inside).byte, 3u);
    EXPECT_FLOAT_EQ(caret_position(layout, inside).x, euro.x);
  }
  EXPECT_FLOAT_EQ(e_acute.x, 6);
  EXPECT_GT(euro.x, e_acute.x);
  EXPECT_GT(caret_position(layout, 6).x, euro.x);
}

TEST(Caret, WrapsAndLineBreaks) {
  const FontStore store = text_test::tiny_store();
  // The full text needs 42, so it wraps at 30 after the space. Bytes 0 to 3 belong to the first
  // line and byte 4 opens the second.
  const TextLayoutResult wrapped = lay_out(store, "aaa bbb", 30);
  EXPECT_EQ(caret_position(wrapped, 3).line, 0u);
  EXPECT_FLOAT_EQ(caret_position(wrapped, 3).x, 18);
  EXPECT_EQ(caret_position(wrapped, 4).line, 1u);  // the wrap point shows at the next line's start
  EXPECT_FLOAT_EQ(caret_position(wrapped, 4).x, 0);
  EXPECT_FLOAT_EQ(caret_position(wrapped, 7).x, 18);

  const TextLayoutResult broken = lay_out(store, "ab\r\ncd\n");
  EXPECT_EQ(caret_position(broken, 2).line, 0u);
  EXPECT_FLOAT_EQ(caret_position(broken, 2).x, 12);
  EXPECT_EQ(caret_position(broken, 3).byte, 2u);  // between CR and LF: end of the first line
  EXPECT_EQ(caret_position(broken, 4).line, 1u);
  EXPECT_FLOAT_EQ(caret_position(broken, 4).x, 0);
  // Offset 7 is the end of the text, behind the final LF. It sits on the empty third line, whose
  // top is two lines of 12 down.
  const CaretPosition last = caret_position(broken, 7);
  EXPECT_EQ(last.line, 2u);
  EXPECT_FLOAT_EQ(last.top, 24);
}

TEST(Caret, ByteAtPoint) {
  const FontStore store = text_test::tiny_store();
  const TextLayoutResult layout = lay_out(store, "abcd\nef");
  struct Case {
    float x, y;
    std::uint32_t byte;
  };
  // Stops lie at multiples of 6, so x 8 is nearer to 6 than to 12 and gives byte 1. A y of 15
  // falls in the second line, where x 100 gives its end, byte 7. Points above or below the text
  // use the first or last line.
  for (const Case c : {Case{8, 5, 1}, Case{9, 5, 1} /* halfway: the earlier */, Case{-5, 5, 0}, Case{100, 5, 4},
                       Case{100, 15, 7}, Case{7, -40, 1}, Case{7, 400, 6}}) {
    EXPECT_EQ(byte_at_point(layout, c.x, c.y), c.byte) << c.x << "," << c.y;
  }
  // Right of a wrapped line: its last character, not the next line's start.
  EXPECT_EQ(byte_at_point(lay_out(store, "aaa bbb", 30), 100, 5), 3u);
  // Inside a multi-byte character there is no stop.
  const TextLayoutResult accents = lay_out(store, "\xC3\xA9\xC3\xA9");
  // Bytes 1 and 3 are inside the two characters, so a point just right of the middle must give 2.
  const float half = caret_position(accents, 2).x;
  EXPECT_EQ(byte_at_point(accents, half + 0.1f, 5), 2u);
}

// Only a strict order of the three positions is asked for, so the test also holds if the font
// keeps f and i as separate glyphs.
TEST(Caret, InsideALigatureIsInterpolated) {
  const FontStore store = text_test::liberation_store();
  const TextLayoutResult layout = lay_out(store, "fi", INFINITY, Justify::left, LineBreak::word, 20);
  const float x0 = caret_position(layout, 0).x;
  const float x1 = caret_position(layout, 1).x;
  const float x2 = caret_position(layout, 2).x;
  EXPECT_LT(x0, x1);
  EXPECT_LT(x1, x2);
}

}  // namespace
