// Text fields: focus by click, the editing keys, Enter and Escape, the display and the caret bar.
#include "caret/caret_nodes.hpp"
#include "log_lines.hpp"
#include "toolkit_fixture.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace orv::ui;
using testing::ElementsAre;
using toolkit_test::Toolkit;

// A pane "form" with a one-line field "name" at (100, 100) 120 x 16, a masked field "pass" below
// it, and a multi-line field "note"; the pane "chat_room3" and "chat_win" have one field each.
struct FieldPane {
  std::string_view pane = "form";
  std::string_view key = "name";
  // Clicks land 5 units below this, which is inside the box at either height used here.
  float y = 100.0f;
  // The height decides the sort of field: 16 gives a single line, while the test with 40 gets a
  // multi-line one.
  float h = 16.0f;
  bool masked = false;
  // Limits typing; a text put in through Fields::set may be longer, as the scrolling test relies
  // on.
  std::size_t max_len = 12;
};
// Shared by draw_field, which receives nothing but the world, and by the helpers of FieldWorld. A
// second FieldWorld overwrites it, after which the helpers of the first would look at the wrong
// field, so finish with one world before making the next.
FieldPane g_field;

void draw_field(engine::World& w) {
  Painter p = Painter::begin(w, {}, g_field.pane);
  p.field_box(g_field.key, {100, g_field.y, 120, g_field.h}, g_field.max_len, g_field.masked, 0);
}

struct FieldWorld : Toolkit {
  engine::Entity field{};
  explicit FieldWorld(FieldPane f = {}) {
    // Must come before draw_field runs, which reads its settings from here.
    g_field = f;
    // The pane is opened as well as painted, because Escape acts on the entry in Panes and not on
    // the drawing.
    world().resource_mut<Panes>().open(f.pane, 90, 90, 200, 100);
    world().run_system(draw_field);
    world().flush();
    field = with<FieldBox>().front();
  }
  // A left click on the field at canvas x.
  void click(float x) {
    pointer(x, g_field.y + 5);
    set_interaction(field, engine::Interaction::Pressed);
    mouse(engine::ButtonState::Pressed);
    frame();
    // No frame follows, so the release and the hovered state are first seen by the next frame the
    // test runs.
    set_interaction(field, engine::Interaction::Hovered);
    mouse(engine::ButtonState::Released);
  }
  std::string text() { return std::string(world().resource<Fields>().get(g_field.pane, g_field.key)); }
  bool focused() { return world().resource<Fields>().has_keyboard(g_field.pane, g_field.key); }
  std::vector<std::string> submits() {
    std::vector<std::string> out;
    for (const Submit& s : world().read<Submit>()) out.push_back(s.pane + "/" + s.key);
    return out;
  }
  // Relies on the order of the field's children: the text node first, the caret bar second.
  std::string line() { return world().get<engine::Text>((*world().get<engine::Children>(field))[0])->text; }
  const engine::Node& bar() { return *world().get<engine::Node>((*world().get<engine::Children>(field))[1]); }
};

TEST(Fields, AClickFocusesAndPutsTheCaretByTheShownWidths) {
  toolkit_test::LogLines log;
  FieldWorld t;
  t.world().resource_mut<Fields>().set("form", "name", "iiii");
  t.click(100 + 4.5f);  // "ii" is 4.44 units wide
  EXPECT_TRUE(t.focused());
  EXPECT_TRUE(t.world().resource<orv::canvas::Typing>().in_field);
  EXPECT_EQ(log.count("ui: caret in form/name put at 2 by a click"), 1u);

  FieldWorld m({.key = "pass", .masked = true});
  m.world().resource_mut<Fields>().set("form", "pass", "iiii");
  // The boundaries are at 3.89 and 7.78, and 6.0 is nearer to the second. Measured by the hidden
  // letters, about 2.22 wide, the caret would land after the third instead.
  m.click(100 + 6.0f);  // "*" is 3.89 units: the nearest boundary is after the second
  m.type("X");
  m.frame();
  EXPECT_EQ(m.text(), "iiXii");
  EXPECT_EQ(m.line(), "*****");
}

TEST(Fields, TypingAndEditingKeysWithinTheLimit) {
  FieldWorld t({.max_len = 5});
  t.click(100);
  t.type("ab\tcdefg");
  t.frame();
  EXPECT_EQ(t.text(), "abcde") << "the tab is dropped and the limit holds";
  // Both keys are handled in one frame, in order: the caret goes from 5 to 4, then Backspace
  // removes the d before it.
  t.key(engine::KeyCode::ArrowLeft, engine::NamedKey::ArrowLeft);
  t.key(engine::KeyCode::Backspace, engine::NamedKey::Backspace);
  t.frame();
  EXPECT_EQ(t.text(), "abce");
  t.key(engine::KeyCode::Home, engine::NamedKey::Home);
  t.key(engine::KeyCode::Delete, engine::NamedKey::Delete);
  t.frame();
  EXPECT_EQ(t.text(), "bce");
  const auto& keys = t.world().resource<engine::ButtonInput<engine::KeyCode>>();
  EXPECT_TRUE(keys.get_just_pressed().empty()) << "the game sees no keys";
}

TEST(Fields, EnterSubmitsButNotInTheFrameTheFocusCame) {
  FieldWorld t;
  // Sets the focus directly, so that it arrives in the same frame as the Enter.
  t.world().resource_mut<Fields>().focus = FieldKey("form", "name");
  t.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  t.frame();
  EXPECT_TRUE(t.submits().empty());
  // The numpad key has another key code but the same named key, and it submits too. The earlier
  // Enter was dropped, not delayed, as just one submit is found.
  t.key(engine::KeyCode::NumpadEnter, engine::NamedKey::Enter);
  t.frame();
  EXPECT_THAT(t.submits(), ElementsAre("form/name"));
}

TEST(Fields, EscapeDependsOnThePane) {
  toolkit_test::LogLines log;
  {
    FieldWorld room({.pane = "chat_room3", .key = "line"});
    room.click(100);
    room.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
    room.frame();
    EXPECT_TRUE(room.focused()) << "a chat room keeps the keyboard";
  }
  {
    FieldWorld chat({.pane = "chat_win", .key = "find"});
    chat.world().resource_mut<Fields>().set("chat_win", "find", "word");
    chat.click(100);
    chat.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
    chat.frame();
    EXPECT_FALSE(chat.focused());
    EXPECT_EQ(chat.text(), "");
    EXPECT_TRUE(chat.world().resource<Panes>().is_open("chat_win"));
    EXPECT_EQ(log.count("ui: Esc in chat_win/find: keyboard back to the game, the window stays"), 1u);
  }
  {
    FieldWorld form;
    form.click(100);
    form.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
    form.frame();
    EXPECT_FALSE(form.focused());
    EXPECT_FALSE(form.world().resource<Panes>().is_open("form"));
    EXPECT_EQ(log.count("ui: Esc in field form/name: window closed"), 1u);
    // An Escape that closed the window is used up, so the game does not act on it a second time.
    EXPECT_FALSE(form.world().resource<engine::ButtonInput<engine::KeyCode>>().just_pressed(engine::KeyCode::Escape));
  }
  {
    FieldWorld loose({.pane = "login"});
    // The field's node is still there after its pane is closed, so it can be clicked and focused
    // with no window for Escape to close.
    loose.world().resource_mut<Panes>().close("login");
    loose.click(100);
    loose.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
    loose.frame();
    EXPECT_FALSE(loose.focused());
    EXPECT_TRUE(loose.world().resource<engine::ButtonInput<engine::KeyCode>>().just_pressed(engine::KeyCode::Escape))
        << "an Escape that closed nothing reaches the game";
  }
}

TEST(Fields, FocusGoesWithAClickElsewhereButNotOnAKeepFocusButton) {
  FieldWorld t;
  t.click(100);
  const engine::Entity banner = t.world().spawn(KeepFocus{}, engine::Interaction::Pressed);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_TRUE(t.focused());
  t.world().despawn(banner);
  t.mouse(engine::ButtonState::Released);
  t.frame();
  // The field itself is merely hovered since the click helper ended, so this press counts as one
  // elsewhere.
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_FALSE(t.focused());
  EXPECT_FALSE(t.world().resource<orv::canvas::Typing>().in_field);
}

TEST(Fields, AFieldNoLongerDrawnLosesTheFocusAtTheNextKey) {
  FieldWorld t;
  t.click(100);
  t.world().run_system([](engine::World& w) { Painter::begin(w, {}, "form"); });
  t.world().flush();
  t.type("a");
  // The key brings the loss of focus to light, and its letter is not stored.
  t.frame();
  EXPECT_FALSE(t.focused());
  EXPECT_EQ(t.text(), "");
}

TEST(Fields, TheDisplayScrollsBlinksAndMasks) {
  FieldWorld t;
  t.world().resource_mut<Fields>().set("form", "name", "a longer text kept across many redraws");
  t.frame();
  EXPECT_EQ(t.bar().display, engine::Display::None) << "no caret without the focus";
  t.world().resource_mut<Fields>().focus = FieldKey("form", "name");
  // At 0.3 s a frame the caret is seen at 0, then at 0.6 s (off) and at 1.2 s (on), well away from
  // the switches at 0.53 and 1.06 s.
  t.world().insert_resource(engine::TimeUpdateStrategy{0.3});
  t.frame();
  EXPECT_EQ(t.bar().display, engine::Display::Flex);
  const std::string shown = t.line();
  EXPECT_LT(shown.size(), std::string("a longer text kept across many redraws").size()) << "scrolled to the caret at the end";
  EXPECT_TRUE(std::string("a longer text kept across many redraws").ends_with(shown));
  t.frame();
  t.frame();
  EXPECT_EQ(t.bar().display, engine::Display::None) << "off after 0.53 s";
  t.frame();
  t.frame();
  EXPECT_EQ(t.bar().display, engine::Display::Flex) << "on again after 1.06 s";
  // The whole text is kept beside the shown part, so scrolling the line loses nothing.
  EXPECT_EQ(t.world().get<orv::caret::Full>(t.field)->shown, "a longer text kept across many redraws");
}

TEST(Fields, AMultiLineFieldShowsAnUnderscoreCaretOnlyWhileFocused) {
  FieldWorld t({.key = "note", .h = 40});
  t.world().resource_mut<Fields>().set("form", "note", "ab");
  t.frame();
  EXPECT_EQ(t.line(), "ab");
  t.click(150);
  t.frame();
  // The caret here is a character added to the shown text, not the bar of the one-line field.
  EXPECT_EQ(t.line(), "ab_") << "the click focuses without moving the caret";
}

}  // namespace
