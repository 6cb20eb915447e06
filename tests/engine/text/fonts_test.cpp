/*
 * Covers the font store and how shaping picks a face for each character. Fonts enter as raw bytes
 * and are named by ids, and the default font can be set, taken out and restored. Shaping looks in
 * the font of the span first and then in the fallback, ending at glyph 0 when neither has the
 * character. The last tests feed broken UTF-8 and random bytes and check that byte ranges, lines
 * and glyphs still agree.
 */
#include "engine/text/font_store.hpp"
#include "engine/text/layout.hpp"
#include "engine/text/system_fonts.hpp"
#include "text_fixture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine::text;
using text_test::lay_out;

TEST(FontStore, RejectsBytesThatAreNoFont) {
  FontStore store;
  // The tiny font's header and nine table records take 12 + 9 * 16 = 156 bytes, so cutting at 100
  // ends inside the table directory.
  std::vector<std::uint8_t> truncated = text_test::make_tiny_font();
  truncated.resize(100);
  for (auto bytes : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(500, 0x41), truncated}) {
    const FontLoad load = add_font(store, bytes);
    EXPECT_FALSE(load.id.has_value());
    EXPECT_FALSE(load.error.empty());
  }
  EXPECT_FALSE(set_default_font(store, {1, 2, 3}).id.has_value());
  // A failed load must not leave a half-set default behind.
  EXPECT_FALSE(has_default_font(store));
}

TEST(FontStore, RemovedIdsNeverFindALaterFont) {
  FontStore store = text_test::liberation_store();
  const FontId first = *add_font(store, text_test::make_tiny_font()).id;
  EXPECT_TRUE(contains_font(store, first));
  EXPECT_TRUE(remove_font(store, first));
  EXPECT_FALSE(remove_font(store, first));
  const FontId second = *add_font(store, text_test::make_tiny_font()).id;
  // The freed slot is used again, so the index alone cannot tell the fonts apart. The ids must
  // still differ, or the old id would silently name the new font.
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_FALSE(contains_font(store, first));
  // A text naming the removed font falls back to the default font.
  const TextSpanInput span{.text = "abc", .font = first, .size = 10};
  EXPECT_GT(shape(store, LayoutRequest{.spans = {&span, 1}}).width, 0);
  EXPECT_EQ(font_name(store, first), font_name(store, kDefaultFont));
}

TEST(FontStore, DefaultFontCanBeTakenOutAndPutBack) {
  FontStore store = text_test::liberation_store();
  // Taking the default out must move the revision, since text shaped before and after can differ.
  const std::uint64_t revision = font_store_revision(store);
  std::optional<HeldFont> held = take_default_font(store);
  ASSERT_TRUE(held.has_value());
  EXPECT_FALSE(has_default_font(store));
  EXPECT_NE(font_store_revision(store), revision);
  EXPECT_FALSE(take_default_font(store).has_value());
  // Meanwhile default-font texts draw with the fallback font.
  const TextLayoutResult meanwhile = lay_out(store, "abc");
  ASSERT_EQ(meanwhile.glyphs.size(), 3u);
  // Glyph 0 is .notdef, so any other index shows that the fallback really has the letter.
  EXPECT_NE(meanwhile.glyphs[0].key.glyph, 0u);

  // The font is moved out of held, which is why held is assigned again before its next use.
  EXPECT_TRUE(restore_default_font(store, std::move(*held)));
  EXPECT_EQ(font_name(store, kDefaultFont), "Liberation Sans Regular");

  // A default set while the font was held wins over the held one.
  held = take_default_font(store);
  ASSERT_TRUE(set_default_font(store, text_test::make_tiny_font()).id.has_value());
  EXPECT_FALSE(restore_default_font(store, std::move(*held)));
  // rfind with position 0 looks only at the start of the name, so this is a prefix test and
  // ignores whatever follows the family.
  EXPECT_EQ(font_name(store, kDefaultFont).rfind("Tiny Test", 0), 0u);
}

TEST(FontStore, BoldUsesTheLinkedFaceElseEmboldens) {
  FontStore store = text_test::liberation_store();
  const FontId regular = *add_font(store, *read_fallback_font(false)).id;
  const FontId bold = *add_font(store, *read_fallback_font(true)).id;
  // The store is captured by reference, so calls after link_bold_face see the link. Comparing keys
  // reveals both the face chosen and whether it was emboldened.
  auto first_key = [&](FontId font, std::uint16_t weight) {
    const TextSpanInput span{.text = "H", .font = font, .size = 20, .weight = weight};
    return shape(store, LayoutRequest{.spans = {&span, 1}}).glyphs.at(0).key;
  };
  // Until a bold face is linked, weight 700 is drawn from the regular face with synthetic
  // emboldening.
  EXPECT_EQ(first_key(regular, 700).synthetic_bold, 1);
  ASSERT_TRUE(link_bold_face(store, regular, bold));
  const GlyphKey linked = first_key(regular, 700);
  EXPECT_EQ(linked.synthetic_bold, 0);
  EXPECT_EQ(linked.face, first_key(bold, 400).face);
  EXPECT_NE(linked.face, first_key(regular, 400).face);

  // Without a bold face, emboldening widens every advance by size / 24.
  const FontStore tiny = text_test::tiny_store(false);
  const TextSpanInput span{.text = "ab", .size = 24, .weight = 700};
  // At size 24 the extra is one pixel, so each glyph advances 14.4 + 1 and the two together 30.8.
  EXPECT_FLOAT_EQ(shape(tiny, LayoutRequest{.spans = {&span, 1}}).width, 2 * (0.6f * 24 + 1));
}

TEST(TextFallback, PrintedSymbolsAndAccentsComeFromTheFallbackFont) {
  FontStore store = text_test::tiny_store();
  GlyphAtlas atlas = make_atlas();
  // ♥ ▲ ▼ ‹ · – é ü ß, then plain ASCII from the tiny font
  const std::string symbols = "\xE2\x99\xA5\xE2\x96\xB2\xE2\x96\xBC\xE2\x80\xB9\xC2\xB7\xE2\x80\x93\xC3\xA9\xC3\xBC\xC3\x9F";
  for (std::uint16_t weight : {400, 700}) {
    const std::string text = symbols + "Ab";
    const TextSpanInput span{.text = text, .size = 16, .weight = weight};
    const TextLayoutResult layout = shape(store, atlas, LayoutRequest{.spans = {&span, 1}});
    // Nine symbols and two ASCII letters give one glyph each, although the symbols take two or
    // three bytes.
    ASSERT_EQ(layout.glyphs.size(), 11u);
    for (std::size_t i = 0; i < 9; ++i) {
      const LayoutGlyph& g = layout.glyphs[i];
      EXPECT_TRUE(g.from_fallback) << i;
      EXPECT_NE(g.key.glyph, 0u) << "glyph " << i << " is .notdef";
      EXPECT_TRUE(g.drawable);
      EXPECT_GT(g.cell.w, 0) << i;
      EXPECT_GT(g.advance, 0);
    }
    EXPECT_FALSE(layout.glyphs[9].from_fallback);
    // The advance is 9.6 at weight 400. At 700 the tiny font has no bold face, so 16 / 24 is
    // added, about 10.27.
    EXPECT_FLOAT_EQ(layout.glyphs[10].advance, 0.6f * 16 + (weight >= 600 ? 16.0f / 24 : 0));
  }
}

TEST(TextFallback, MissingEverywhereGivesNotdefAndNoFontsGivesEmptyLines) {
  const FontStore store = text_test::tiny_store();
  const TextLayoutResult layout = lay_out(store, "a\xEE\x80\x80" "b");  // U+E000: in no font
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[1].key.glyph, 0u);
  // The missing character still takes the tiny font's 6 px advance, so the width is that of three
  // ordinary characters.
  EXPECT_FLOAT_EQ(layout.width, 18);

  const FontStore empty;
  const TextLayoutResult nothing = lay_out(empty, "abc def", 10);
  EXPECT_TRUE(nothing.glyphs.empty());
  // Without glyphs there is nothing to wrap, so the width of 10 makes no second line. The line
  // still gets its height from the span: 10 * 1.2.
  ASSERT_EQ(nothing.lines.size(), 1u);
  EXPECT_FLOAT_EQ(nothing.lines[0].height, 12);
}

TEST(TextFallback, InvalidUtf8IsReplacedPerByte) {
  const FontStore store = text_test::liberation_store();
  const TextLayoutResult layout = lay_out(store, "a\xFF" "b\xE2\x82");
  // \xE2\x82 is the start of a three-byte character that never ends. Each of its bytes becomes its
  // own glyph, as does \xFF, giving five glyphs for five bytes.
  ASSERT_EQ(layout.glyphs.size(), 5u);
  const std::vector<std::uint32_t> bytes = {0, 1, 2, 3, 4};
  for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(layout.glyphs[i].byte, bytes[i]);
  // U+FFFD (a box where the fonts lack it) takes room: bad bytes stay visible.
  EXPECT_GT(layout.glyphs[1].advance, 0);
  EXPECT_EQ(layout.glyphs[1].key, layout.glyphs[3].key);
  // A character cut in two by a span edge reads as two bad bytes.
  const TextSpanInput spans[] = {{.text = "\xC3", .size = 10}, {.text = "\xA9", .size = 10}};
  EXPECT_EQ(shape(store, LayoutRequest{.spans = spans}).glyphs.size(), 2u);
}

TEST(TextFallback, RandomBytesKeepTheLayoutConsistent) {
  FontStore store = text_test::tiny_store();
  GlyphAtlas atlas = make_atlas();
  std::mt19937 random(7);
  // The list holds the separate bytes of é and ♥ besides a lone \xFF and \x80, so random picks
  // form whole, cut and stray sequences, mixed with line breaks and control characters.
  const char alphabet[] = {'a', ' ', '\n', '\r', '\t', '\x01', '\xC3', '\xA9', '\xE2', '\x99', '\xA5', '\xFF', '\x80'};
  for (int round = 0; round < 500; ++round) {
    // Lengths run from 0 to 39, so empty text is covered too.
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % sizeof(alphabet)];
    const TextSpanInput span{.text = text, .size = 10};
    const TextLayoutResult layout =
        shape(store, atlas, LayoutRequest{.spans = {&span, 1}, .max_width = 30, .justify = Justify::justified});
    // Even empty text has one line. The check has to stop the test here, because front and back
    // below need an element.
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_EQ(layout.lines.front().byte_begin, 0u);
    EXPECT_EQ(layout.lines.back().byte_end, text.size());
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
      const LayoutLine& line = layout.lines[l];
      EXPECT_LE(line.byte_begin, line.byte_end);
      if (l > 0) {
        // A gap between lines is allowed, since the bytes of an explicit line break belong to
        // neither line.
        EXPECT_GE(line.byte_begin, layout.lines[l - 1].byte_end);
      }
      for (std::uint32_t g = line.glyph_begin; g < line.glyph_end; ++g) {
        EXPECT_GE(layout.glyphs[g].byte, line.byte_begin);
        // For a line whose byte range is empty, the upper limit becomes byte_begin + 1, so a glyph
        // at byte_begin itself is still accepted.
        EXPECT_LT(layout.glyphs[g].byte, std::max(line.byte_end, line.byte_begin + 1));
      }
    }
    if (!layout.glyphs.empty()) {
      EXPECT_EQ(layout.lines.back().glyph_end, layout.glyphs.size());
    }
  }
}

}  // namespace
