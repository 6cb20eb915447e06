// Caret moves, deletions, typed-text filters and limits, one-line scrolling and click placement.
#include "caret/caret.hpp"

#include "canvas/text_metrics.hpp"

#include <gtest/gtest.h>

namespace orv::caret {
namespace {

using engine::LogicalKey;
using engine::NamedKey;

LogicalKey key(NamedKey k) { return LogicalKey{k, {}}; }

// Applies a key to a field holding `text` with the caret at `at`.
struct Field {
  std::string text;
  Caret caret;
  Field(std::string t, std::size_t at) : text(std::move(t)) {
    caret.set_text(text);
    caret.at = at;
  }
  bool press(NamedKey k, bool by_word = false, bool to_end = false) {
    return field_key_edit(caret, text, key(k), by_word, to_end);
  }
};

TEST(FieldKeys, CharacterEdits) {
  Field f("abc", 3);
  EXPECT_TRUE(f.press(NamedKey::Backspace));
  EXPECT_EQ(f.text, "ab");
  EXPECT_EQ(f.caret.at, 2u);
  EXPECT_TRUE(f.press(NamedKey::End));
  EXPECT_TRUE(f.press(NamedKey::Delete));  // nothing right of the caret
  EXPECT_EQ(f.text, "ab");
  EXPECT_TRUE(f.press(NamedKey::Home));
  EXPECT_EQ(f.caret.at, 0u);
  EXPECT_TRUE(f.press(NamedKey::Backspace));  // nothing left of it
  EXPECT_EQ(f.text, "ab");
  EXPECT_TRUE(f.press(NamedKey::ArrowLeft));
  EXPECT_EQ(f.caret.at, 0u);
  EXPECT_TRUE(f.press(NamedKey::Delete));
  EXPECT_EQ(f.text, "b");
  EXPECT_EQ(f.caret.text, "b");

  // Other keys are typing for the caller.
  EXPECT_FALSE(f.press(NamedKey::Enter));
  EXPECT_FALSE(field_key_edit(f.caret, f.text, LogicalKey{NamedKey::Character, "x"}, false, false));
  EXPECT_EQ(f.text, "b");
}

TEST(FieldKeys, WordMoves) {
  Field f("one two  three", 0);
  for (std::size_t expected : {4u, 9u, 14u, 14u}) {
    f.press(NamedKey::ArrowRight, true);
    EXPECT_EQ(f.caret.at, expected);
  }
  for (std::size_t expected : {9u, 4u, 0u, 0u}) {
    f.press(NamedKey::ArrowLeft, true);
    EXPECT_EQ(f.caret.at, expected);
  }
  Field spaces("   word", 3);
  spaces.press(NamedKey::ArrowLeft, true);
  EXPECT_EQ(spaces.caret.at, 0u);  // only white space to the left

  // Super moves and deletes to either end, ahead of Control.
  Field g("one two", 3);
  g.press(NamedKey::ArrowRight, true, true);
  EXPECT_EQ(g.caret.at, 7u);
  g.press(NamedKey::Backspace, false, true);
  EXPECT_EQ(g.text, "");
}

TEST(FieldKeys, WordDeletes) {
  Field f("one two", 7);
  f.press(NamedKey::Backspace, true);
  EXPECT_EQ(f.text, "one ");
  EXPECT_EQ(f.caret.at, 4u);
  Field g("one two three", 4);
  g.press(NamedKey::Delete, true);
  EXPECT_EQ(g.text, "one three");
  EXPECT_EQ(g.caret.at, 4u);
}

TEST(FieldKeys, CountsCharactersNotBytes) {
  Field f("h\u00e9llo", 5);
  f.press(NamedKey::ArrowLeft);
  EXPECT_EQ(f.caret.at, 4u);
  f.press(NamedKey::Backspace);
  EXPECT_EQ(f.text, "h\u00e9lo");
  f.caret.at = 2;
  f.press(NamedKey::Backspace);
  EXPECT_EQ(f.text, "hlo");  // the whole two-byte character
  EXPECT_EQ(f.caret.at, 1u);
}

TEST(Caret, TextChangedFromOutside) {
  Caret c;
  c.set_text("abc");
  EXPECT_EQ(c.at, 3u);
  c.at = 1;
  std::string text = "xy";
  EXPECT_EQ(c.target(text, true, EditMode::Char), 2u);  // first moved to the new end
  EXPECT_EQ(c.at, 2u);
  c.at = 10;
  c.set_text("xy");
  EXPECT_EQ(c.at, 2u);  // never past the end
}

TEST(Caret, InsertFilters) {
  Caret c;
  std::string text;
  c.insert_in_field(text, "a\tb\x7f\xc2\x85" "c\u00e9", 100);  // tab, DEL and a C1 control dropped
  EXPECT_EQ(text, "abc\u00e9");
  EXPECT_EQ(c.at, 4u);
  EXPECT_EQ(c.text, text);

  // Inserted at the caret.
  c.at = 1;
  c.insert_in_field(text, "XY", 100);
  EXPECT_EQ(text, "aXYbc\u00e9");
  EXPECT_EQ(c.at, 3u);
}

TEST(Caret, InsertLimits) {
  Caret c;
  std::string text = "ab";
  c.insert_in_field(text, "cd", 3);  // characters
  EXPECT_EQ(text, "abc");
  text = "\u00e9\u00e9";
  c.insert_in_field(text, "\u00e9x", 3);
  EXPECT_EQ(text, "\u00e9\u00e9\u00e9");

  // The name box counts bytes: a 2-byte character is refused, a later 1-byte one still fits.
  text = "123456789";
  c.insert_name(text, "\u00e9x");
  EXPECT_EQ(text, "123456789x");

  // The chat line: 59 bytes on channels 1 and 2 unless a command or the flag.
  const std::string base(59, 'a');
  for (auto [channel, flag, start, expected] : {std::tuple{1, false, base, 59u}, std::tuple{2, false, base, 59u},
                                                std::tuple{1, true, base, 60u}, std::tuple{0, false, base, 60u},
                                                std::tuple{1, false, "/" + std::string(58, 'a'), 60u}}) {
    std::string chat = start;
    Caret cc;
    cc.insert_chars(chat, "bb", static_cast<std::uint8_t>(channel), flag);
    EXPECT_EQ(chat.size(), expected) << channel << " " << flag;
  }
}

TEST(Caret, KeepVisibleScrollsBothWays) {
  // 20 'a' of 5.56 units each: 111.2 units in a 50-unit box.
  const std::string text(20, 'a');
  Caret c;
  c.set_text(text);
  auto v = c.keep_visible(text, 1.0f, 50.0f);
  // The caret at the end: the window holds the last 8 characters (44.48 units).
  EXPECT_EQ(v.first, 12u);
  EXPECT_FLOAT_EQ(v.caret_x, 8 * 5.56f);
  EXPECT_EQ(c.scroll, 12u);

  // Deleting the end pulls the window back so the box is full again.
  std::string shorter(15, 'a');
  c.set_text(shorter);
  v = c.keep_visible(shorter, 1.0f, 50.0f);
  EXPECT_EQ(v.first, 7u);

  // The caret moved before the window: the window follows it left.
  c.at = 2;
  v = c.keep_visible(shorter, 1.0f, 50.0f);
  EXPECT_EQ(v.first, 2u);
  EXPECT_FLOAT_EQ(v.caret_x, 0.0f);

  // A font scale of 2 halves what fits; the caret x never passes the box.
  Caret wide;
  wide.set_text("WWWWW");
  v = wide.keep_visible("WWWWW", 2.0f, 10.0f);
  EXPECT_EQ(v.first, 5u);
  EXPECT_FLOAT_EQ(v.caret_x, 0.0f);
  Caret huge;
  huge.set_text("W");
  v = huge.keep_visible("W", 2.0f, 10.0f);
  EXPECT_EQ(v.first, 1u);  // a character wider than the box scrolls out whole
  EXPECT_FLOAT_EQ(v.caret_x, 0.0f);
  huge.at = 0;
  v = huge.keep_visible("W", 2.0f, 10.0f);
  EXPECT_EQ(v.first, 0u);
}

TEST(Caret, PlaceAtNearestBoundary) {
  const std::string text = "abc";  // a 5.56, b 5.56, c 5.00
  Caret c;
  c.place_at(text, text, 1.0f, 100.0f);
  EXPECT_EQ(c.at, 3u);  // right of the text: the end
  c.place_at(text, text, 1.0f, 2.78f);
  EXPECT_EQ(c.at, 0u);  // exactly halfway: the left one
  c.place_at(text, text, 1.0f, 2.79f);
  EXPECT_EQ(c.at, 1u);
  c.place_at(text, text, 1.0f, -5.0f);
  EXPECT_EQ(c.at, 0u);

  // Measured on what is shown (a masked field) from the first visible character.
  Caret masked;
  masked.scroll = 1;
  masked.place_at("\u00e9\u00e9\u00e9\u00e9", "****", 1.0f, 3.9f);  // '*' is 3.89 units
  EXPECT_EQ(masked.at, 2u);
}

TEST(CaretBar, KeptInsideTheBox) {
  EXPECT_EQ(caret_bar_geometry(10, 100), (CaretBarGeometry{10, 2}));
  EXPECT_EQ(caret_bar_geometry(150, 100), (CaretBarGeometry{98, 2}));  // ends at the right edge
  EXPECT_EQ(caret_bar_geometry(-3, 100), (CaretBarGeometry{0, 2}));
  EXPECT_EQ(caret_bar_geometry(0, 0), (CaretBarGeometry{0, 200}));
}

TEST(EditModifiers, ControlAltAndSuper) {
  engine::ButtonInput<engine::KeyCode> held;
  EXPECT_EQ(edit_mode(edit_modifiers(held).by_word, edit_modifiers(held).to_end), EditMode::Char);
  held.press(engine::KeyCode::AltRight);
  EXPECT_TRUE(edit_modifiers(held).by_word);
  EXPECT_FALSE(edit_modifiers(held).to_end);
  held.press(engine::KeyCode::SuperLeft);
  EXPECT_TRUE(edit_modifiers(held).to_end);
  EXPECT_EQ(edit_mode(true, true), EditMode::ToEnd);
  EXPECT_EQ(edit_mode(true, false), EditMode::Word);
}

}  // namespace
}  // namespace orv::caret
