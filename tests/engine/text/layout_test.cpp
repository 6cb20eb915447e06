#include "engine/text/layout.hpp"
#include "text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine::text;
using text_test::lay_out;
using text_test::line_texts;

TEST(TextLayout, TinyFontAdvancesAreExact) {
  const FontStore store = text_test::tiny_store(false);
  const TextLayoutResult layout = lay_out(store, "abc");
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(layout.width, 18);
  EXPECT_FLOAT_EQ(layout.height, 12);  // line height 1.2 em
  for (std::size_t i = 0; i < 3; ++i) {
    // Pens stand at 0, 6 and 12: 0.6 em at 10 px each.
    EXPECT_FLOAT_EQ(layout.glyphs[i].pen_x, 6.0f * static_cast<float>(i));
    EXPECT_EQ(layout.glyphs[i].byte, i);
  }
  // Ascender 0.8 em and descender 0.2 em centred in the 1.2 em line.
  EXPECT_FLOAT_EQ(layout.lines[0].baseline, 1 + 8);
}

TEST(TextLayout, GreedyWordBreaking) {
  // lines and widths run in parallel, one entry per expected line. In the first case \"aaa bbb\"
  // is 7 * 6 = 42 and just fits; the space after it stays in the line's text but adds nothing to
  // its width, so only ccc moves down.
  struct Case {
    const char* name;
    std::string text;
    float width;
    LineBreak mode;
    std::vector<std::string> lines;
    std::vector<float> widths;
  };
  const std::vector<Case> cases = {
      {"a line exactly as wide as the limit fits", "aaa bbb ccc", 42, LineBreak::word, {"aaa bbb ", "ccc"}, {42, 18}},
      {"a word longer than the line stands alone", "aaaaaaaaaa bb", 30, LineBreak::word, {"aaaaaaaaaa ", "bb"}, {60, 12}},
      {"a long word between short ones", "a bbbbbbbbbb c", 30, LineBreak::word, {"a ", "bbbbbbbbbb ", "c"}, {6, 60, 6}},
      {"spaces inside a line are kept", "a   b", 100, LineBreak::word, {"a   b"}, {30}},
      {"spaces at a wrap hang past the line", "aaa   bbb", 30, LineBreak::word, {"aaa   ", "bbb"}, {18, 18}},
      {"leading spaces stay", "  ab cd", 24, LineBreak::word, {"  ab ", "cd"}, {24, 12}},
      {"explicit newlines, an empty line between", "a\n\nb", 100, LineBreak::word, {"a", "", "b"}, {6, 0, 6}},
      {"CR LF is one break", "ab\r\ncd", 100, LineBreak::word, {"ab", "cd"}, {12, 12}},
      {"a trailing newline opens an empty line", "a\n", 100, LineBreak::word, {"a", ""}, {6, 0}},
      {"no-break mode ignores the width", "aaa bbb ccc", 30, LineBreak::none, {"aaa bbb ccc"}, {66}},
      {"no-break mode keeps explicit breaks", "aaa bbb\nccc", 30, LineBreak::none, {"aaa bbb", "ccc"}, {42, 18}},
      {"empty text is one empty line", "", 30, LineBreak::word, {""}, {0}},
      {"zero width puts each word on its own line", "ab cd", 0, LineBreak::word, {"ab ", "cd"}, {12, 12}},
  };
  const FontStore store = text_test::tiny_store(false);
  for (const Case& c : cases) {
    // Names the case in each failure message, as all cases share the same checks.
    SCOPED_TRACE(c.name);
    const TextLayoutResult layout = lay_out(store, c.text, c.width, Justify::left, c.mode);
    EXPECT_EQ(line_texts(layout), c.lines);
    // Must stop the test on a mismatch, because the loop indexes widths by line number.
    ASSERT_EQ(layout.lines.size(), c.widths.size());
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
      EXPECT_FLOAT_EQ(layout.lines[l].width, c.widths[l]) << "line " << l;
      EXPECT_FLOAT_EQ(layout.lines[l].top, 12.0f * static_cast<float>(l));
      for (std::uint32_t g = layout.lines[l].glyph_begin; g < layout.lines[l].glyph_end; ++g) {
        // Each glyph's line number has to agree with the line whose glyph range contains it.
        EXPECT_EQ(layout.glyphs[g].line, l);
      }
    }
    EXPECT_FLOAT_EQ(layout.height, 12.0f * static_cast<float>(c.lines.size()));
  }
}

TEST(TextLayout, AlignmentOffsets) {
  const FontStore store = text_test::tiny_store(false);
  struct Case {
    Justify justify;
    float x;
  };
  // The text is 12 wide in a box of 60, leaving 48: none of it goes before a left-aligned line,
  // half before a centred one and all before a right-aligned one.
  for (const Case c : {Case{Justify::left, 0}, Case{Justify::centre, 24}, Case{Justify::right, 48}}) {
    const TextLayoutResult layout = lay_out(store, "ab", 60, c.justify);
    EXPECT_FLOAT_EQ(layout.lines[0].x, c.x);
    EXPECT_FLOAT_EQ(layout.glyphs[0].pen_x, c.x);
    EXPECT_FLOAT_EQ(layout.glyphs[1].pen_x, c.x + 6);
    EXPECT_FLOAT_EQ(layout.box_width, 60);
  }
  // Without a width limit lines align within the widest one.
  const TextLayoutResult unbounded = lay_out(store, "aaaa\nbb", INFINITY, Justify::centre);
  // The widest line is 4 * 6 = 24, so bb, 12 wide, is centred with 6 on its left.
  EXPECT_FLOAT_EQ(unbounded.box_width, 24);
  EXPECT_FLOAT_EQ(unbounded.lines[0].x, 0);
  EXPECT_FLOAT_EQ(unbounded.lines[1].x, 6);
  // White space hanging at a wrap does not push a right-aligned line left.
  const TextLayoutResult right = lay_out(store, "aaa bbb", 30, Justify::right);
  // 30 - 18 = 12. Counting the hanging space would give 6.
  EXPECT_FLOAT_EQ(right.lines[0].x, 12);
}

TEST(TextLayout, JustifyStretchesTheGapsOfWrappedLinesOnly) {
  const FontStore store = text_test::tiny_store(false);
  const TextLayoutResult layout = lay_out(store, "aa bb cc dd", 50, Justify::justified);
  ASSERT_EQ(line_texts(layout), (std::vector<std::string>{"aa bb cc ", "dd"}));
  // 48 px of text in 50: the two inner gaps take one extra pixel each, the hanging space none.
  const std::vector<float> pens = {0, 6, 12, 19, 25, 31, 38, 44, 50};
  // The space at pen 12 advances 7 instead of 6, so bb starts at 19, and the second gap moves cc
  // from 37 to 38. The last entry is the hanging space, which begins right at the limit of 50.
  for (std::size_t i = 0; i < pens.size(); ++i) EXPECT_FLOAT_EQ(layout.glyphs[i].pen_x, pens[i]) << i;
  EXPECT_FLOAT_EQ(layout.lines[0].width, 50);
  EXPECT_FLOAT_EQ(layout.lines[1].x, 0);
  EXPECT_FLOAT_EQ(layout.lines[1].width, 12);
  // Lines that end a paragraph keep their natural spacing.
  const TextLayoutResult paragraphs = lay_out(store, "aa bb\ncc dd", 100, Justify::justified);
  // Glyph 3 is the first b, at its natural 3 * 6 although the line could stretch to 100.
  EXPECT_FLOAT_EQ(paragraphs.glyphs[3].pen_x, 18);
}

// Floats are compared exactly, without tolerance, because the same request should repeat the same
// arithmetic. Counts are compared first, so the loops can index b by the sizes of a. Cells and
// quad positions are included, which means both layouts have to come from the same atlas state.
bool same_glyphs(const TextLayoutResult& a, const TextLayoutResult& b) {
  if (a.glyphs.size() != b.glyphs.size() || a.lines.size() != b.lines.size()) return false;
  for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
    const LayoutGlyph& x = a.glyphs[i];
    const LayoutGlyph& y = b.glyphs[i];
    if (!(x.key == y.key) || x.origin_x != y.origin_x || x.origin_y != y.origin_y || x.pen_x != y.pen_x ||
        x.advance != y.advance || x.byte != y.byte || x.span != y.span || x.line != y.line || !(x.cell == y.cell) ||
        x.x != y.x || x.y != y.y) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const LayoutLine& x = a.lines[i];
    const LayoutLine& y = b.lines[i];
    if (x.byte_begin != y.byte_begin || x.byte_end != y.byte_end || x.x != y.x || x.width != y.width ||
        x.baseline != y.baseline || x.top != y.top) {
      return false;
    }
  }
  return a.width == b.width && a.height == b.height;
}

TEST(TextLayout, RepeatedShapingIsIdentical) {
  FontStore store = text_test::liberation_store();
  GlyphAtlas atlas = make_atlas();
  // The first span takes the 11 bytes of \"Tarn Guard:\". Both spans are views into this string,
  // so it has to outlive the request.
  const std::string text = "Tarn Guard: \xE2\x99\xA5 Welcome back, Lyss\xC3\xA9 \xE2\x80\x93 AV To fi \xC3\x9F\n2nd line";
  const TextSpanInput spans[] = {
      {.text = std::string_view(text).substr(0, 11), .size = 13, .colour = {1, 0.8f, 0.2f, 1}},
      {.text = std::string_view(text).substr(11), .size = 13, .weight = 700},
  };
  const LayoutRequest request{.spans = spans, .max_width = 120, .justify = Justify::centre};
  const TextLayoutResult first = shape(store, atlas, request);
  (void)shape(store, atlas, LayoutRequest{.spans = {&spans[1], 1}, .max_width = 37});
  // The shaping in between used another width and only the second span, so anything it left behind
  // in the store or atlas would show up as a difference here.
  const TextLayoutResult second = shape(store, atlas, request);
  EXPECT_GT(first.lines.size(), 2u);
  EXPECT_TRUE(same_glyphs(first, second));
  EXPECT_EQ(first.glyphs[0].colour, (Rgba{1, 0.8f, 0.2f, 1}));
  EXPECT_EQ(first.glyphs.back().span, 1u);
}

TEST(TextLayout, MeasureGrowsWithTextAndSize) {
  const FontStore store = text_test::liberation_store();
  // The literal is split after \x9C because the b of the next word is a hex digit and would join
  // the escape.
  const std::string text = "The quick brown fox \xE2\x80\x93 jumps over \xC3\x9C" "bung \xE2\x99\xA5 AVAWAY";
  float previous = 0;
  for (std::size_t end = 0; end <= text.size(); ++end) {
    // Bytes of the form 10xxxxxx continue a character. Skipping them keeps each prefix whole; a
    // cut character would be measured as replacement glyphs, and the width could then shrink once
    // it is complete.
    if (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    const TextSize size = measure(store, std::string_view(text).substr(0, end), kDefaultFont, 12);
    // Equal widths are allowed, only shrinking is not.
    EXPECT_GE(size.width, previous) << "prefix of " << end << " bytes";
    EXPECT_FLOAT_EQ(size.height, 12 * 1.2f);
    previous = size.width;
  }
  EXPECT_GT(previous, 150);
  EXPECT_LT(measure(store, text, kDefaultFont, 12).width, measure(store, text, kDefaultFont, 24).width);
  // A trailing space counts when measuring, unlike one that hangs at a wrap.
  EXPECT_GT(measure(store, "ab ", kDefaultFont, 12).width, measure(store, "ab", kDefaultFont, 12).width);
  EXPECT_FLOAT_EQ(measure(store, "a\nb", kDefaultFont, 12).height, 2 * 12 * 1.2f);
}

TEST(TextLayout, ControlCharactersTakeNoSpaceAndTabsActAsSpaces) {
  const FontStore store = text_test::tiny_store();
  // Only a and b take room, 6 each. The literal is split so that b does not become part of the
  // \x01 escape.
  EXPECT_FLOAT_EQ(measure(store, "a\x01" "b\x7F", kDefaultFont, 10).width, 12);
  const TextLayoutResult tab = lay_out(store, "a\tb");
  EXPECT_FLOAT_EQ(tab.width, 18);
  // The tab keeps a glyph of a space's width, so byte and caret positions stay mapped, but there
  // is nothing to draw.
  EXPECT_FALSE(tab.glyphs[1].drawable);
  // A tab is a break opportunity like a space.
  EXPECT_EQ(line_texts(lay_out(store, "aa\tbb", 20)), (std::vector<std::string>{"aa\t", "bb"}));
}

TEST(TextLayout, LinesTakeTheTallestSpan) {
  const FontStore store = text_test::tiny_store(false);
  const TextSpanInput spans[] = {{.text = "ab ", .size = 10}, {.text = "CD", .size = 20, .line_height = 1.0f}};
  const TextLayoutResult layout = shape(store, LayoutRequest{.spans = spans});
  ASSERT_EQ(layout.lines.size(), 1u);
  // The first span asks for 10 * 1.2 = 12 and the second for 20 * 1.0 = 20, and the larger wins.
  EXPECT_FLOAT_EQ(layout.lines[0].height, 20);
  // With a line height of 1.0 there is no extra room above the ascender, so the baseline is 0.8 *
  // 20 = 16. The smaller span shares it instead of its own 9.
  EXPECT_FLOAT_EQ(layout.lines[0].baseline, 16);  // the 20 px span's ascender fills its line
  EXPECT_FLOAT_EQ(layout.width, 18 + 24);
  // Span starts are byte offsets in the joined text. Glyph bytes count the same way, so C is byte
  // 3 and not byte 0 of its span.
  EXPECT_EQ(layout.span_starts, (std::vector<std::uint32_t>{0, 3}));
  EXPECT_EQ(layout.glyphs[3].span, 1u);
  EXPECT_EQ(layout.glyphs[3].byte, 3u);
}

}  // namespace
