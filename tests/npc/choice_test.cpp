// The NPC menus: the box's layout, the words wrap, and the answers by click, digit and dismissal.
#include "engine/ui/interaction.hpp"
#include "npc_rig.hpp"
#include "ui/components.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace npc_test;
using orv::npc::ChoiceLine;
using orv::npc::Chosen;

// Goes through set_choice so that the entries are built by the code under test; the menu is copied
// out because the Choice holding it is local.
orv::npc::ChoiceMenu menu_of(std::vector<std::string> lines, std::vector<std::string> buttons) {
  orv::npc::Choice c;
  std::vector<ChoiceLine> ls;
  for (std::string& l : lines) ls.push_back({std::move(l)});
  orv::npc::set_choice(c, "test", 7, "Title", ls, buttons);
  return *c.menu;
}

TEST(ChoiceBox, LayoutFollowsTheEntries) {
  const auto one = orv::npc::choice_layout(menu_of({}, {"Go"}));
  EXPECT_EQ(one.content, 31.0f);
  EXPECT_EQ(one.middle_rows, 0);
  EXPECT_EQ(one.height, 117.0f);
  EXPECT_EQ(one.content_top, 96.0f);
  EXPECT_EQ(one.button_width, 128.0f) << "a narrow label still gives a 128-unit button";

  // Lines step by 15 and buttons by 33, and the last button counts 31: tops 0, 15, 30, 63 and a
  // content of 63 + 31 = 94. The height grows by 15 for each middle row: 117 + 5 * 15 = 192.
  const auto two = orv::npc::choice_layout(menu_of({"First", "Second"}, {"A", "B"}));
  EXPECT_EQ(two.tops, (std::vector<float>{0, 15, 30, 63}));
  EXPECT_EQ(two.content, 94.0f);
  EXPECT_EQ(two.middle_rows, 5);
  EXPECT_EQ(two.height, 192.0f);
  EXPECT_EQ(two.content_top, 102.0f);

  orv::npc::ChoiceMenu after;
  after.entries = {{"b", {}, true}, {"line", {}, false}};
  // The button's step of 33 plus the 7 gives 40.
  EXPECT_EQ(orv::npc::choice_layout(after).tops, (std::vector<float>{0, 40})) << "a line after a button starts 7 lower";
  EXPECT_EQ(orv::npc::choice_layout(menu_of({}, {std::string(80, 'W')})).button_width, 196.0f);
}

TEST(ChoiceBox, WrapWordsPacksBytesAndKeepsLongWordsWhole) {
  EXPECT_EQ(orv::npc::wrap_words("abcd efgh", 32), (std::vector<std::string>{"abcd efgh"}));
  const std::string word(40, 'x');
  // The 40-byte word is over the limit of 32, yet it is neither split nor joined by its
  // neighbours.
  EXPECT_EQ(orv::npc::wrap_words("a " + word + " b", 32), (std::vector<std::string>{"a", word, "b"}));
  // "one two" is exactly 7 bytes, so a line may fill the limit.
  EXPECT_EQ(orv::npc::wrap_words("one two three", 7), (std::vector<std::string>{"one two", "three"}));
  // Text of blanks alone still gives one line, an empty one.
  EXPECT_EQ(orv::npc::wrap_words("  \t ", 10), (std::vector<std::string>{""}));
}

struct ChoiceRig : NpcRig {
  void open_menu(std::size_t buttons) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < buttons; ++i) labels.push_back("Button " + std::to_string(i));
    const std::vector<ChoiceLine> lines{{"Pick one"}};
    orv::npc::set_choice(choice(), "test menu", 3, "Test", lines, labels);
    frame();
  }
  std::vector<Chosen> answers() { return messages<Chosen>(); }
  // An empty index looks for the close button, since two empty optionals compare equal.
  std::optional<engine::Entity> button(std::optional<std::uint8_t> index) {
    for (auto [e, b] : world().query<const orv::npc::ChoiceButton>())
      if (b.index == index) return e;
    return std::nullopt;
  }
};

TEST(ChoiceBox, ADrawnButtonAnswersWithItsIndex) {
  ChoiceRig t;
  t.open_menu(2);
  const auto rect = t.world().resource<orv::ui::Panes>().rect_of("choice");
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->x0, 205.0f);
  EXPECT_EQ(rect->y0, 60.0f);
  const auto texts = t.pane_texts("choice");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Pick one"), texts.end());
  const auto second = t.button(std::uint8_t{1});
  ASSERT_TRUE(second && t.button(std::nullopt)) << "both buttons and the close button";
  t.set_interaction(*second, engine::Interaction::Pressed);
  t.frame();
  const auto answers = t.answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].choice, std::optional<std::uint8_t>(1));
  EXPECT_EQ(answers[0].what, "test menu");
  EXPECT_EQ(answers[0].extra, 3u);
  // The answer is there after the frame of the press; the menu, its pane and its nodes are checked
  // as gone one frame later.
  t.frame();
  EXPECT_FALSE(t.world().resource<orv::npc::Choice>().menu);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("choice"));
  EXPECT_TRUE(t.pane_nodes("choice").empty());
}

TEST(ChoiceBox, DigitsPickWhileNobodyTypesAndTheClosedPaneDismisses) {
  ChoiceRig t;
  t.open_menu(3);
  // A digit past the last button must leave the menu open as well as send no answer.
  t.tap_digit(5);
  EXPECT_TRUE(t.answers().empty()) << "5 with three buttons is taken and does nothing";
  EXPECT_TRUE(t.world().resource<orv::npc::Choice>().menu);

  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  t.tap_digit(2);
  EXPECT_TRUE(t.answers().empty()) << "the digit goes to the chat line";
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = false;

  t.tap_digit(2);
  auto answers = t.answers();
  ASSERT_EQ(answers.size(), 1u);
  // Digits count from 1 and answers from 0, so the key 2 gives index 1.
  EXPECT_EQ(answers[0].choice, std::optional<std::uint8_t>(1));

  t.open_menu(1);
  // Closing the pane behind the menu's back must still reach whoever asked: the answer comes with
  // no choice in it.
  t.panes().close("choice");  // another window closed it
  t.frame();
  answers = t.answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].choice, std::nullopt);
}

}  // namespace
