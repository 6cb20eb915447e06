/*
 * Checks how text takes part in layout and drawing: the size it gives its node, where lines break,
 * how nested spans join in, caret lookup and the glyph quads that come out. The expected numbers
 * rest on the font that UiWorld installs, so a change to its metrics changes nearly every figure
 * here. Tests of sizes call layout(); tests of glyphs call extract(), which runs the layout first
 * and returns the draw list that glyph_quads() filters.
 */
#include "engine/text/system_fonts.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using ui_test::absolute;
using ui_test::UiWorld;

// The tiny box font advances 0.6 em: 6 px a character at 10 px, line height 1.2 em.
Entity text_node(UiWorld& ui, std::string s, Node node = {}, float size = 10) {
  // A node still on Relative with no left offset is made Absolute. A caller that passes an
  // absolute node keeps its own placement.
  if (node.position_type == PositionType::Relative && node.left.is_auto()) node.position_type = PositionType::Absolute;
  const Entity e = ui.node(node);
  ui.world.insert(e, Text{std::move(s)}, TextFont{.font_size = size});
  return e;
}

// Keeps the draw order. The pointers refer into the given draw list, so they must not be used
// after the list is rebuilt. Only the first camera is looked at, and at() throws if there is none.
std::vector<const UiQuad*> glyph_quads(const UiDrawList& draw) {
  std::vector<const UiQuad*> out;
  for (const UiQuad& q : draw.cameras.at(0).quads) {
    if (q.kind() == UiQuadKind::Glyph) out.push_back(&q);
  }
  return out;
}

TEST(UiText, NodesTakeTheirTextsSize) {
  UiWorld ui;
  const Entity plain = text_node(ui, "abc");
  Node padded;
  padded.padding = UiRect::all(Val::px(2));
  const Entity with_padding = text_node(ui, "abc", padded);
  ui.layout();
  // Three characters are 3 * 6 = 18 px wide and one line is 12 px high. Padding of 2 on every side
  // adds 4 to both for the other node.
  EXPECT_EQ(ui.computed(plain).size, glm::vec2(18, 12));
  EXPECT_EQ(ui.computed(plain).content_size, glm::vec2(18, 12));
  EXPECT_EQ(ui.computed(with_padding).size, glm::vec2(22, 16));
}

TEST(UiText, LinesBreakAtTheNodesWidth) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    LineBreak mode;
    float height;
  };
  // Two words with the space between them are 7 * 6 = 42 px. A width of 40 therefore holds one
  // word a line, three lines or 36 px in all, while 42 holds two. The space after the second word
  // must not count, or the line would need 48 px.
  const std::vector<Case> cases = {
      {"three words in a box for two characters' less than two words", "aaa bbb ccc", 40, LineBreak::WordBoundary, 36},
      {"a box exactly two words wide", "aaa bbb ccc", 42, LineBreak::WordBoundary, 24},
      {"no wrapping keeps one line", "aaa bbb ccc", 40, LineBreak::NoWrap, 12},
      {"explicit breaks always count", "aaa\nbbb", 400, LineBreak::NoWrap, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld ui;
    Node n;
    n.width = Val::px(c.width);
    const Entity e = text_node(ui, c.text, n);
    ui.world.insert(e, TextLayout{.linebreak = c.mode});
    ui.layout();
    EXPECT_EQ(ui.computed(e).size.y, c.height);
    EXPECT_EQ(ui.computed(e).size.x, c.width);
  }
}

TEST(UiText, AutoWidthTextWrapsAtTheRoomItHas) {
  UiWorld ui;
  Node column = absolute(0, 0, 40, 200);
  column.flex_direction = FlexDirection::Column;
  // Without this the item would be stretched to the column's 40 px, and its width would no longer
  // show the widest line.
  column.align_items = AlignItems::FlexStart;
  const Entity col = ui.node(column);
  const Entity line = ui.node(Node{}, col);
  ui.world.insert(line, Text{"aaa bbb ccc"}, TextFont{.font_size = 10});
  ui.layout();
  EXPECT_EQ(ui.computed(line).size, glm::vec2(18, 36));  // the widest line, three lines
}

TEST(UiText, SpansAddTextWithTheirOwnFontAndColour) {
  UiWorld ui;
  const Entity e = text_node(ui, "ab");
  ui.world.insert(e, TextColor{Color::linear_rgb(0, 1, 0)});
  const Entity span = ui.world.spawn(TextSpan{"cd"}, TextFont{.font_size = 20}, TextColor{Color::linear_rgb(1, 0, 0)},
                                     ChildOf{e});
  ui.world.spawn(TextSpan{"e"}, ChildOf{span});  // inherits the span's size and colour
  const UiDrawList& draw = ui.extract();
  // Two characters at 6 px, two at 12 and one at 12 make 48. The tallest run sets the line height:
  // 20 * 1.2 = 24. Glyphs 0 and 1 are the node's own, 2 and 3 the span's, and 4 the nested span's.
  EXPECT_EQ(ui.computed(e).size.x, 12 + 24 + 12);
  EXPECT_EQ(ui.computed(e).size.y, 24);
  const auto glyphs = glyph_quads(draw);
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_EQ(glyphs[0]->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(glyphs[2]->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(glyphs[4]->color, glm::vec4(1, 0, 0, 1));
  EXPECT_GT(glyphs[2]->size.y, glyphs[0]->size.y);
}

TEST(UiText, ChangingTheTextLaysItOutAgainButAColourDoesNot) {
  UiWorld ui;
  const Entity e = text_node(ui, "abc");
  ui.layout();
  // Held for comparison: if it is still equal after the colour change, the text was not laid out
  // anew.
  const auto first = ui.world.get<TextLayoutInfo>(e)->layout;
  ui.world.insert(e, TextColor{Color::linear_rgb(1, 0, 0)});
  ui.layout();
  EXPECT_EQ(ui.world.get<TextLayoutInfo>(e)->layout, first);
  ui.world.get_mut<Text>(e)->text = "abcdef";
  ui.layout();
  EXPECT_EQ(ui.computed(e).size.x, 36);
  // Six characters at 20 px advance 12 px each, so the width doubles from 36 to 72.
  ui.world.get_mut<TextFont>(e)->font_size = 20;
  ui.layout();
  EXPECT_EQ(ui.computed(e).size.x, 72);
}

TEST(UiText, ReplacingTheDefaultFontLaysTextsOutAgain) {
  UiWorld ui;
  const Entity e = text_node(ui, "abc");
  ui.layout();
  EXPECT_EQ(ui.computed(e).size.x, 18);
  text::FontStore& fonts = ui.world.resource_mut<TextPipeline>().fonts;
  // The font is taken out and kept, because it is needed again below. No text component is edited
  // in between, so the new widths can only come from the layout noticing the font change.
  std::optional<text::HeldFont> held = text::take_default_font(fonts);
  ASSERT_TRUE(held.has_value());
  ASSERT_TRUE(text::load_system_fallback(fonts));
  ui.layout();
  EXPECT_NE(ui.computed(e).size.x, 18);  // Liberation Sans is narrower than the box font
  ASSERT_TRUE(text::restore_default_font(fonts, std::move(*held)));
  ui.layout();
  EXPECT_EQ(ui.computed(e).size.x, 18);
}

TEST(UiText, CaretFromAByteOffsetInLogicalPixels) {
  // The scale factor of 2 must not show in the caret values: two characters give 12, not 24. The 3
  // px padding is left out as well, so positions count from the content box.
  UiWorld ui({800.0f, 600.0f}, 2.0f);
  Node n;
  n.width = Val::px(40);
  n.padding = UiRect::all(Val::px(3));
  const Entity e = text_node(ui, "aaa bbb", n);  // wraps after "aaa "
  ui.layout();
  const std::optional<TextCaret> c2 = text_caret(ui.world, e, 2);
  ASSERT_TRUE(c2.has_value());
  EXPECT_FLOAT_EQ(c2->position.x, 12);
  EXPECT_FLOAT_EQ(c2->position.y, 0);
  EXPECT_FLOAT_EQ(c2->height, 12);
  // The first line holds "aaa ", four bytes, so offset 5 is one character into the second line: x
  // 6, y 12.
  const std::optional<TextCaret> c5 = text_caret(ui.world, e, 5);
  ASSERT_TRUE(c5.has_value());
  EXPECT_EQ(c5->line, 1u);
  EXPECT_FLOAT_EQ(c5->position.x, 6);
  EXPECT_FLOAT_EQ(c5->position.y, 12);
  // The reverse lookup: y 14 is in the second line (12 to 24), and x 13 is just past the start of
  // its third character, byte 4 + 2 = 6.
  EXPECT_EQ(text_byte_at(ui.world, e, {13, 14}), std::optional<std::uint32_t>(6));
  EXPECT_FALSE(text_caret(ui.world, ui.node(Node{}), 0).has_value());
}

TEST(UiText, ShadowGlyphsComeFirstAndSitAtTheOffset) {
  UiWorld ui;
  const Entity e = text_node(ui, "ab", absolute(10, 20, 100, 20));
  ui.world.insert(e, TextShadow{.offset = {2, 3}, .color = Color{0, 0, 0, 0.5f}});
  const auto glyphs = glyph_quads(ui.extract());
  // Two letters and their two shadows. Quads 0 and 1 are shadows and 2 and 3 the text, so 0 and 2
  // belong to the same letter and differ by exactly the offset.
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[0]->color, glm::vec4(0, 0, 0, 0.5f));
  EXPECT_EQ(glyphs[2]->color, glm::vec4(1));
  EXPECT_EQ(glyphs[0]->centre - glyphs[2]->centre, glm::vec2(2, 3));
  // The glyph sits inside the node: its top-left at or right of the node's left edge.
  EXPECT_GE(glyphs[2]->centre.x - glyphs[2]->axis_x.x, 10);
  EXPECT_GE(glyphs[2]->centre.y - glyphs[2]->axis_y.y, 20);
}

TEST(UiText, JustifyCentreWithinTheBox) {
  UiWorld ui;
  Node n = absolute(0, 0, 100, 12);
  const Entity e = text_node(ui, "ab", n);
  ui.world.insert(e, TextLayout{.justify = Justify::Center});
  const auto glyphs = glyph_quads(ui.extract());
  ASSERT_EQ(glyphs.size(), 2u);
  // "ab" is 12 wide: it starts 44 px in.
  const float left = glyphs[0]->centre.x - glyphs[0]->axis_x.x;
  // (100 - 12) / 2 = 44. The tolerance leaves room for a glyph's picture that does not begin
  // exactly at its starting position.
  EXPECT_NEAR(left, 44, 1.0f);
}

}  // namespace
