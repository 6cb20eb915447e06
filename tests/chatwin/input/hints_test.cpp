/*
 * Checks the hint texts of the chat window's message line and search field in three layers.
 * line_hint and search_hints are called as plain functions that turn a ChatWin and a FieldState
 * into texts and shown flags. show_line_hint and show_search_hints then put such results on
 * entities marked by tag components. The draw systems join both steps, taking their input from the
 * ChatWin and Fields resources and the ORV_PHONE variable, so those must be in place before a run.
 */
#include "chatwin/input/hints.hpp"
#include "shell/test_env.hpp"

#include "engine/core/visibility.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

using orv::chatwin::ChatView;
using orv::chatwin::ChatWin;
using orv::chatwin::FieldState;
using orv::chatwin::Hint;

// The index is not checked against the views, so callers can pass 42 or 99 to get a window whose
// current view does not exist.
ChatWin with_current(std::size_t current) {
  ChatWin chat;
  chat.current = current;
  return chat;
}

ChatWin whisper(std::string partner) {
  ChatWin chat;
  ChatView thread;
  thread.kind = ChatView::Kind::Whisper;
  thread.partner = partner;
  thread.label = partner;
  chat.views.push_back(thread);
  // Must follow the push_back: the thread comes after the ten default views, so a size of 11 gives
  // index 10.
  chat.current = chat.views.size() - 1;
  return chat;
}

TEST(ChatWinViews, DefaultViewsAreAllThenOnePerChannelInWindowOrder) {
  const ChatWin chat;
  ASSERT_EQ(chat.views.size(), 10u);
  EXPECT_EQ(chat.views[0].label, "All");
  EXPECT_EQ(chat.views[0].channels.size(), 10u);
  // View index and channel number differ: this view sits at index 2 while its channel is 7, so one
  // may not stand in for the other.
  EXPECT_EQ(chat.views[2].label, "Announcements");
  EXPECT_EQ(chat.views[9].label, "#looking-for-party");
  EXPECT_EQ(orv::chatwin::channel_name(10), "");
}

TEST(LineHint, TextFollowsTheViewAndWhereTypingGoes) {
  struct Case {
    const char* what;
    ChatWin chat;
    std::string text;
  };
  // A view with one channel that takes typing names that channel; otherwise post_channel decides.
  // "All" spans ten channels, so post_channel 4 gives "#selling", while view 6 below gives
  // "#chatting" with post_channel left at its default.
  ChatWin all_posting_to_selling = with_current(0);
  all_posting_to_selling.post_channel = 4;
  ChatWin announcements = with_current(2);  // one channel, but 7 is not typed into
  announcements.post_channel = 3;
  ChatWin past_end = with_current(42);
  past_end.post_channel = 1;
  const Case cases[] = {
      {"default view", ChatWin{}, "Message General"},
      {"view of several channels", all_posting_to_selling, "Message #selling"},
      {"single channel view", with_current(6), "Message #chatting"},
      {"announcements view", announcements, "Message #chatting"},
      {"index past the views", past_end, "Message Party"},
      {"whisper thread", whisper("Brann"), "Whisper to Brann"},
      {"whisper thread without a partner: typing still whispers", whisper(""), "Whisper to "},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::chatwin::line_hint(c.chat, {}, false).text, c.text) << c.what;
}

// The last argument stands for the phone layout. Text in the line hides the hint in both layouts,
// the keyboard hides it only on the phone, and a row_mode of 1 hides it there even with the line
// empty and unfocused.
TEST(LineHint, HiddenWhileTypedIntoAndOnThePhoneWhileTyping) {
  const ChatWin open;
  ChatWin shut;
  shut.row_mode = 1;
  const FieldState empty;
  const FieldState typed{.line_text = "h"};
  const FieldState focused{.line_has_keyboard = true};
  EXPECT_TRUE(orv::chatwin::line_hint(open, empty, false).shown);
  EXPECT_FALSE(orv::chatwin::line_hint(open, typed, false).shown);
  EXPECT_FALSE(orv::chatwin::line_hint(open, typed, true).shown);
  EXPECT_TRUE(orv::chatwin::line_hint(open, focused, false).shown);
  EXPECT_FALSE(orv::chatwin::line_hint(open, focused, true).shown);
  EXPECT_TRUE(orv::chatwin::line_hint(shut, empty, false).shown);
  EXPECT_FALSE(orv::chatwin::line_hint(shut, empty, true).shown);
  // The search field's text does not matter to the message line.
  EXPECT_TRUE(orv::chatwin::line_hint(open, FieldState{.find_text = "x"}, true).shown);
}

TEST(SearchHints, ScopeAndViewChooseTheTexts) {
  ChatWin chat = with_current(3);  // "Party"
  chat.find_open = true;
  auto hints = orv::chatwin::search_hints(chat, {});
  EXPECT_EQ(hints.hint, (Hint{"Search Party", true}));
  EXPECT_EQ(hints.scope, "This view");
  EXPECT_TRUE(hints.bar_shown);

  // The wider scope replaces the view's label in the hint, so "Search Party" becomes "Search every
  // channel" although current is still 3.
  chat.find_every_channel = true;
  hints = orv::chatwin::search_hints(chat, {});
  EXPECT_EQ(hints.hint.text, "Search every channel");
  EXPECT_EQ(hints.scope, "Every channel");

  ChatWin none = with_current(99);
  none.find_open = true;
  EXPECT_EQ(orv::chatwin::search_hints(none, {}).hint.text, "Search");
}

// Unlike the message line's hint, this one takes no phone flag, so having the keyboard hides it in
// either layout.
TEST(SearchHints, HintHiddenWhileClosedTypedIntoOrFocused) {
  ChatWin chat;
  EXPECT_FALSE(orv::chatwin::search_hints(chat, {}).hint.shown);
  EXPECT_FALSE(orv::chatwin::search_hints(chat, {}).bar_shown);
  chat.find_open = true;
  EXPECT_TRUE(orv::chatwin::search_hints(chat, {}).hint.shown);
  EXPECT_FALSE(orv::chatwin::search_hints(chat, FieldState{.find_text = "axe"}).hint.shown);
  EXPECT_FALSE(orv::chatwin::search_hints(chat, FieldState{.find_has_keyboard = true}).hint.shown);
}

struct Probe {
  int text_changes = 0;
};
// Adds to one running total kept in the world, so a test reads it before and after a step and
// compares the two.
void count_text_changes(engine::World& w) {
  for ([[maybe_unused]] auto [e, text] : w.query<const engine::Text>(engine::Changed<engine::Text>{})) ++w.init_resource<Probe>().text_changes;
}

TEST(HintNodes, WrittenOnlyWhereTheyDiffer) {
  using namespace orv::chatwin;
  engine::World world;
  const engine::Entity line = world.spawn(Placeholder{}, engine::Text{"old"});
  const engine::Entity bar = world.spawn(SearchPart{});
  const engine::Entity find = world.spawn(FindHint{});
  const engine::Entity scope = world.spawn(FindScope{}, engine::Visibility::Hidden);
  const engine::Entity other = world.spawn(engine::Text{"untouched"});

  world.run_system(count_text_changes);  // the spawns count once
  show_line_hint(world, {"Message General", false});
  show_search_hints(world, {{"Search All", true}, "This view", false});
  world.flush();
  EXPECT_EQ(world.get<engine::Text>(line)->text, "Message General");
  EXPECT_EQ(*world.get<engine::Visibility>(line), engine::Visibility::Hidden);
  EXPECT_EQ(*world.get<engine::Visibility>(bar), engine::Visibility::Hidden);
  EXPECT_FALSE(world.has<engine::Text>(bar));
  EXPECT_EQ(world.get<engine::Text>(find)->text, "Search All");
  EXPECT_EQ(*world.get<engine::Visibility>(find), engine::Visibility::Inherited);
  EXPECT_EQ(world.get<engine::Text>(scope)->text, "This view");
  EXPECT_EQ(*world.get<engine::Visibility>(scope), engine::Visibility::Hidden);  // the chip's shown state is not ours
  EXPECT_EQ(world.get<engine::Text>(other)->text, "untouched");

  // Takes in the writes of the first pass, so the later count finds only what the repeated calls
  // mark. Writing an equal Text again without comparing first would raise the total.
  world.run_system(count_text_changes);
  const int after_first = world.resource<Probe>().text_changes;
  show_line_hint(world, {"Message General", false});
  show_search_hints(world, {{"Search All", true}, "This view", false});
  world.run_system(count_text_changes);
  EXPECT_EQ(world.resource<Probe>().text_changes, after_first);  // same values: nothing marked
}

}  // namespace

namespace {

struct HintSystems : ::testing::Test {
  orv::test::ScopedEnv env;
  engine::World world;
  engine::Entity line = world.spawn(orv::chatwin::Placeholder{});
  // The text acts as a marker: if it is still there after a run, the draw system did not rewrite
  // it.
  engine::Entity find = world.spawn(orv::chatwin::FindHint{}, engine::Text{"as spawned"});

  void SetUp() override {
    world.insert_resource(ChatWin{});
    world.insert_resource(orv::ui::Fields{});
  }
  void run() {
    world.run_system(orv::chatwin::draw_line_placeholder);
    world.run_system(orv::chatwin::draw_search_title);
  }
  // The pointer from get is dereferenced unchecked, so ask only about an entity that already has a
  // Visibility, from its spawn or from a run.
  engine::Visibility shown(engine::Entity e) { return *world.get<engine::Visibility>(e); }
};

TEST_F(HintSystems, DesktopLeavesTheSearchHintAlone) {
  env.unset("ORV_PHONE");
  world.resource_mut<orv::ui::Fields>().set("chat_win", "line", "h");
  run();
  EXPECT_EQ(world.get<engine::Text>(line)->text, "Message General");
  EXPECT_EQ(shown(line), engine::Visibility::Hidden);
  EXPECT_EQ(world.get<engine::Text>(find)->text, "as spawned");

  world.resource_mut<orv::ui::Fields>().set("chat_win", "line", "");
  run();
  EXPECT_EQ(shown(line), engine::Visibility::Inherited);
}

TEST_F(HintSystems, PhoneKeepsTheLineHintHiddenWhileTheLineHasTheKeyboard) {
  env.set("ORV_PHONE", "");
  world.resource_mut<orv::ui::Fields>().focus = orv::ui::FieldKey("chat_win", "line");
  world.resource_mut<ChatWin>().find_open = true;
  run();
  EXPECT_EQ(shown(line), engine::Visibility::Hidden);
  EXPECT_EQ(world.get<engine::Text>(find)->text, "Search All");
  EXPECT_EQ(shown(find), engine::Visibility::Inherited);
}

}  // namespace
