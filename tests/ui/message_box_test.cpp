// Message boxes: drawing the front question, answers by click and by key, the swallowed press.
#include "canvas/on_top.hpp"
#include "log_lines.hpp"
#include "toolkit_fixture.hpp"
#include "ui/art.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace orv::ui;
using orv::canvas::Virt;
using testing::ElementsAre;
using toolkit_test::Toolkit;

// The ids are copied into strings so the result can be compared with plain tuples. The order is
// id, value, button: {"wait", 7, 1} is the OK answer to the question "wait" that carries the value
// 7.
std::vector<std::tuple<std::string, std::int32_t, int>> answers(Toolkit& t) {
  std::vector<std::tuple<std::string, std::int32_t, int>> out;
  for (const Answer& a : t.world().read<Answer>()) out.emplace_back(std::string(a.id), a.value, a.button);
  return out;
}

Asks& asks(Toolkit& t) { return t.world().resource_mut<Asks>(); }

// Finds a picture of the box by its exact size alone, so it serves only for parts whose size tells
// them apart: 230 by 67 is the top, 230 by 15 a middle row, 230 by 50 the bottom strip. With
// several of one size it gives the first one found, with none nullopt.
std::optional<Virt> rect_of_art(Toolkit& t, float width, float height) {
  for (auto [e, part, rect] : t.world().query<const Part, const Virt>(engine::With<engine::ImageNode>{}))
    if (part.pane == "msgbox" && rect.width() == width && rect.height() == height) return rect;
  return std::nullopt;
}

std::vector<engine::Entity> buttons(Toolkit& t) { return t.with<AskButton>(); }

TEST(MessageBox, OneLineHasNoMiddleRowsAndOneOkButton) {
  Toolkit t;
  asks(t).tell("Hello");
  t.frame();
  EXPECT_EQ(rect_of_art(t, 230, 67), Virt::from_rect(205, 100, 230, 67));
  // With no middle row the bottom strip starts where the 67-unit top ends: 100 + 67 = 167.
  EXPECT_EQ(rect_of_art(t, 230, 50), Virt::from_rect(205, 167, 230, 50)) << "the bottom strip right below the top";
  EXPECT_EQ(rect_of_art(t, 222, 107), Virt::from_rect(205, 102, 222, 107));
  EXPECT_FALSE(rect_of_art(t, 230, 15));
  for (auto [e, part, rect, text] : t.world().query<const Part, const Virt, const engine::Text>())
    EXPECT_EQ(rect, Virt::from_rect(205, 135, 230, 12)) << text.text;
  const auto ok = buttons(t);
  ASSERT_EQ(ok.size(), 1u);
  // A lone OK is centred in the box: 205 + (230 - 54) / 2 = 293.
  EXPECT_EQ(*t.world().get<Virt>(ok[0]), Virt::from_rect(293, 167, 54, 30));
  EXPECT_EQ(*t.world().get<Frames>(ok[0]), (Frames{54, 30}));
  for (engine::Entity e : t.pane_nodes("msgbox")) EXPECT_TRUE(t.world().has<orv::canvas::OnTop>(e));
}

TEST(MessageBox, LinesDecideTheMiddleRows) {
  EXPECT_EQ(message_box_layout(1, 100).middle_rows, 0);
  EXPECT_EQ(message_box_layout(3, 100).middle_rows, 1);
  // The buttons start below the top and the middle rows: 100 + 67 + 1 * 15 = 182.
  EXPECT_EQ(message_box_layout(3, 100).button_row, 182);
  Toolkit t;
  asks(t).tell("one\n");  // a trailing line feed is an empty last line
  t.frame();
  EXPECT_EQ(t.pane_texts("msgbox").size(), 2u);
  // Takes the first notice off the queue, so that the long text is at the front when the next
  // frame draws.
  asks(t).answer(t.world(), 1);
  std::string long_text(300, 'x');
  // Puts a blank after every five letters, which gives the 300 characters places where they can
  // wrap.
  for (std::size_t i = 5; i < long_text.size(); i += 6) long_text[i] = ' ';
  asks(t).tell(long_text);
  t.frame();
  EXPECT_GT(t.pane_texts("msgbox").size(), 3u);
  EXPECT_TRUE(rect_of_art(t, 230, 15)) << "middle rows for a long text";
}

TEST(MessageBox, AnEmptyQueueClearsTheBox) {
  Toolkit t;
  asks(t).tell("a");
  t.frame();
  EXPECT_FALSE(t.pane_nodes("msgbox").empty());
  asks(t).answer(t.world(), 1);
  t.frame();
  EXPECT_TRUE(t.pane_nodes("msgbox").empty());
  EXPECT_TRUE(answers(t).empty()) << "a notice without an id answers nothing";
}

TEST(MessageBox, LabelsMakeTextButtonsWhateverTwoButtonsSays) {
  Toolkit t;
  // The last value is false, yet the two labels alone are enough to get two buttons.
  asks(t).queue.push_back(Ask{"Sure?", std::nullopt, "q", "Yes", "No", 0, false});
  t.frame();
  std::vector<std::pair<float, int>> found;
  for (auto [e, b, rect] : t.world().query<const AskButton, const Virt>()) found.emplace_back(rect.x0, b.button);
  // Sorted by left edge, so the check does not depend on the order in which the query visits the
  // buttons. The accepting button, 1, is the left one.
  std::sort(found.begin(), found.end());
  EXPECT_THAT(found, ElementsAre(std::pair{213.0f, 1}, std::pair{319.0f, 0}));
}

TEST(MessageBox, AGreyedOkIsNoButtonButEnterStillAnswers) {
  Toolkit t;
  // The 150 is the top of the box and the true after it greys OK. That puts the button row at 150
  // + 67 = 217, where the grey picture is looked for below.
  Ask ask{"Wait", AskStyle{{}, 150.0f, true}, "wait", std::nullopt, std::nullopt, 7, true};
  asks(t).queue.push_back(ask);
  t.frame();
  const auto b = buttons(t);
  ASSERT_EQ(b.size(), 1u) << "only Cancel is a button";
  EXPECT_EQ(t.world().get<AskButton>(b[0])->button, 0);
  // The greyed OK has no AskButton to find it by, so its picture is recognised by its place, and
  // its alpha below 1 shows that it is dimmed.
  bool grey = false;
  for (auto [e, part, image, rect] : t.world().query<const Part, const engine::ImageNode, const Virt>())
    if (rect == Virt::from_rect(235, 217, 54, 30)) grey = image.color.a < 1.0f;
  EXPECT_TRUE(grey);
  // Enter gives the answer 1 although no entity with button 1 exists: the key does not go through
  // the drawn buttons.
  t.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  t.frame();
  EXPECT_THAT(answers(t), ElementsAre(std::tuple{"wait", 7, 1}));
}

TEST(MessageBox, APressedButtonAnswersOnceAndItsPressIsSwallowed) {
  toolkit_test::LogLines log;
  Toolkit t;
  asks(t).queue.push_back(Ask{"Leave?", std::nullopt, "leave", std::nullopt, std::nullopt, 3, true});
  asks(t).queue.push_back(Ask{"Sure?", std::nullopt, "sure", std::nullopt, std::nullopt, 4, true});
  t.frame();
  engine::Entity cancel{};
  for (auto [e, b] : t.world().query<const AskButton>())
    if (b.button == 0) cancel = e;
  // The test sets the button's state itself instead of moving the pointer over it, and sends the
  // mouse press for the same frame.
  t.set_interaction(cancel, engine::Interaction::Pressed);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_THAT(answers(t), ElementsAre(std::tuple{"leave", 3, 0}));
  EXPECT_TRUE(t.world().resource<Asks>().swallow);
  EXPECT_EQ(log.count("ui: message box answered by click, press swallowed"), 1u);
  // The second question shows; the swallow lasts while the button is held, and a drag cannot start.
  t.frame();
  EXPECT_TRUE(t.world().resource<Asks>().swallow);
  // The mouse button is still down here, and the second question must show without being answered
  // by that same press.
  EXPECT_THAT(t.pane_texts("msgbox"), ElementsAre("Sure?"));
  t.mouse(engine::ButtonState::Released);
  t.frame();
  EXPECT_TRUE(t.world().resource<Asks>().swallow) << "released this frame";
  t.frame();
  // The flag falls one frame after the release, so whatever looks at the release in its own frame
  // still finds it swallowed.
  EXPECT_FALSE(t.world().resource<Asks>().swallow);
  t.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
  t.frame();
  EXPECT_THAT(answers(t), ElementsAre(std::tuple{"sure", 4, 0}));
}

// Without the interface pictures nothing of the box is drawn but its lines and its buttons, which
// stay as plain boxes with their words and take their clicks: the picture buttons (OK, Cancel)
// and the labelled ones alike, so the question can still be answered.
TEST(MessageBox, ButtonsWithoutTheirPicturesStillAnswerAClick) {
  struct Case {
    const char* what;
    Ask ask;
    std::uint8_t pressed;
  };
  const Case cases[] = {
      {"the picture buttons", Ask{"Leave?", std::nullopt, "leave", std::nullopt, std::nullopt, 3, true}, 0},
      {"the labelled buttons", Ask{"Sure?", std::nullopt, "sure", "Yes", "No", 4, false}, 1},
  };
  // The words are listed by button number, 0 first and then 1, to match labels[button] below. That
  // is not the order on screen, where 1 stands on the left.
  const std::map<std::string, std::vector<std::string>> words{{"leave", {"Cancel", "OK"}}, {"sure", {"No", "Yes"}}};
  for (const Case& c : cases) {
    Toolkit t;
    // A loader that finds no picture, put in place before the first frame so that the box is never
    // drawn with art.
    t.world().insert_resource(InterfaceArt{{}, [](std::string_view) -> std::optional<ArtPixels> { return std::nullopt; }});
    asks(t).queue.push_back(c.ask);
    t.frame();
    const auto b = buttons(t);
    ASSERT_EQ(b.size(), 2u) << c.what;
    EXPECT_EQ(t.pane_nodes("msgbox").size(), 3u) << c.what << ": the line and the two buttons";
    engine::Entity hit{};
    std::vector<std::string> labels(2);
    for (engine::Entity e : b) {
      EXPECT_FALSE(t.world().has<engine::ImageNode>(e)) << c.what << ": a plain box";
      const std::uint8_t button = t.world().get<AskButton>(e)->button;
      // Each case presses a different answer, 0 for the pictures and 1 for the labels, so both
      // numbers are covered.
      if (button == c.pressed) hit = e;
      if (const auto* children = t.world().get<engine::Children>(e); children && !children->empty())
        labels[button] = t.world().get<engine::Text>((*children)[0])->text;
    }
    EXPECT_EQ(labels, words.at(std::string(c.ask.id))) << c.what << ": each box says which answer it is";
    t.set_interaction(hit, engine::Interaction::Pressed);
    t.mouse(engine::ButtonState::Pressed);
    t.frame();
    EXPECT_THAT(answers(t), ElementsAre(std::tuple{std::string(c.ask.id), c.ask.value, int{c.pressed}})) << c.what;
  }
}

TEST(MessageBox, KeysAnswerTheBoxBeforeAFocusedField) {
  Toolkit t;
  // The field has the focus and a text, so a key that got past the box would show as a change of
  // "abc".
  t.world().resource_mut<Fields>().focus = FieldKey("form", "name");
  t.world().resource_mut<Fields>().set("form", "name", "abc");
  asks(t).queue.push_back(Ask{"One", std::nullopt, "one", std::nullopt, std::nullopt, 1, true});
  asks(t).queue.push_back(Ask{"Two", std::nullopt, "two", std::nullopt, std::nullopt, 2, true});
  // All three keys arrive in one frame, before either box has been drawn. They are worked through
  // in order: Enter answers "one", x answers nothing and is dropped, and Escape already meets
  // "two".
  t.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  t.type("x");
  t.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
  t.frame();
  EXPECT_THAT(answers(t), ElementsAre(std::tuple{"one", 1, 1}, std::tuple{"two", 2, 0}));
  EXPECT_EQ(t.world().resource<Fields>().get("form", "name"), "abc") << "the field saw nothing";
  const auto& keys = t.world().resource<engine::ButtonInput<engine::KeyCode>>();
  // The polled key state has to be empty as well as the field untouched, else a system that reads
  // ButtonInput would still see Enter or Escape.
  EXPECT_TRUE(keys.get_pressed().empty() && keys.get_just_pressed().empty());
  EXPECT_TRUE(t.world().resource<orv::canvas::Typing>().ui_input);
}

TEST(MessageBox, ConstructorsAndAnswer) {
  Toolkit t;
  Asks& a = asks(t);
  a.tell("note");
  open_ask_one_label(a, "label", "Take it", "Take");
  a.answer(t.world(), 1);  // the notice: no Answer
  // The notice has been taken off by the call before, so this 0 goes to the labelled question. Its
  // value is 0 as well, since open_ask_one_label is given none.
  a.answer(t.world(), 0);
  a.answer(t.world(), 1);  // nothing left
  EXPECT_THAT(answers(t), ElementsAre(std::tuple{"label", 0, 0}));
  EXPECT_TRUE(a.queue.empty());
}

TEST(MessageBox, NothingRunsOutsideTheWorld) {
  Toolkit t(false);
  asks(t).tell("hidden");
  t.world().resource_mut<Panes>().open("chat_win", 0, 0, 400, 300);
  // The pointer is 10 units in and 5 down from the corner of the open pane, on its title. The
  // press there must leave the drag idle.
  t.pointer(10, 5);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  t.frame();
  EXPECT_TRUE(t.pane_nodes("msgbox").empty());
  EXPECT_EQ(t.world().resource<Drag>().mode, DragMode::Idle);
}

// Another system taking the queue for writing in the frame of the press, without changing it,
// leaves the box as drawn: the press on its button still answers.
TEST(MessageBox, APressStillAnswersInAFrameThatTouchesTheQueue) {
  Toolkit t;
  asks(t).queue.push_back(Ask{"Buy it?", std::nullopt, "buy", std::nullopt, std::nullopt, 5, true});
  t.frame();
  const auto drawn = t.pane_nodes("msgbox");
  engine::Entity ok{};
  for (auto [e, b] : t.world().query<const AskButton>())
    if (b.button == 1) ok = e;
  t.set_interaction(ok, engine::Interaction::Pressed);
  t.mouse(engine::ButtonState::Pressed);
  (void)asks(t);
  t.frame();
  EXPECT_THAT(answers(t), ElementsAre(std::tuple{"buy", 5, 1}));
  (void)asks(t);
  // The answer comes out in the frame of the press; the nodes are checked only after one more
  // frame, when the emptied queue has been drawn.
  t.frame();
  EXPECT_TRUE(t.pane_nodes("msgbox").empty()) << "answered, the box goes";
}

}  // namespace
