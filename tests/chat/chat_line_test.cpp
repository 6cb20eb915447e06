// The chat line: opening and closing, the channel prefixes and the whisper target, the two
// histories, the box keys, the global post gates, the stat-command rewrite, and the packets of a
// typed line and of a whisper.
#include "chat/chat_line.hpp"
#include "chat_rig.hpp"
#include "chat_texts.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace orv;
using engine::NamedKey;

// Each test drives the input system with queued keys and typed text, then runs it once per frame.
// The texts behind the notices are provided once for the whole suite.
struct ChatLine : testing::Test {
  chat_test::ChatRig rig;
  static void SetUpTestSuite() { chat_test::provide_chat_texts(); }
  // The variable lifts the wait between posts, so one set in the surrounding environment would
  // change the results of the post tests.
  void SetUp() override {
    ::unsetenv("ORV_POST_NOWAIT");
    rig.run(chat::chat_line_input);  // the first run only swallows what was pending
  }
  bool open() { return rig.w.resource<canvas::Typing>().chat_typing; }
  void frame() { rig.run(chat::chat_line_input); }
  std::vector<chat::Said> said() { return rig.messages<chat::Said>(); }
  // Enter, the text, Enter.
  void send_line(const std::string& text) {
    rig.key(NamedKey::Enter);
    frame();
    rig.type(text);
    rig.key(NamedKey::Enter);
    frame();
  }
};

TEST_F(ChatLine, EnterOpensTypesAndSends) {
  rig.key(NamedKey::Enter);
  frame();
  EXPECT_TRUE(open());
  rig.type("hi all");
  frame();
  EXPECT_EQ(rig.chat().text, "hi all");
  rig.key(NamedKey::Enter);
  frame();
  EXPECT_FALSE(open());
  const auto lines = said();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "hi all");
  EXPECT_FALSE(lines[0].to);
  EXPECT_EQ(rig.chat().text, "");
}

TEST_F(ChatLine, ABlankLineClosesWithoutSaying) {
  // A stale history position is set first, to show that closing a blank line puts it back to the
  // start.
  rig.chat().line_history_index = 2;
  send_line("   ");
  EXPECT_FALSE(open());
  EXPECT_TRUE(said().empty());
  EXPECT_EQ(rig.chat().line_history_index, 0u);
}

TEST_F(ChatLine, ChannelPrefixesAndTheWhisperTarget) {
  // Channel 2 puts '@' before the line and channel 1 puts '~'. The prefix is already part of the
  // text when the line enters the history.
  rig.chat().whisper_mode = false;
  rig.chat().channel = 2;
  send_line("hello");
  send_line("/party");
  rig.chat().channel = 1;
  send_line("on my way");
  rig.chat().whisper_mode = true;
  rig.chat().whisper_name = "Ysolde";
  send_line("psst");
  // Whisper mode is still on here, but without a name the line falls back to channel 1, which is
  // still selected.
  rig.chat().whisper_name = "";
  send_line("nobody to whisper");
  const auto lines = said();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "@hello");
  EXPECT_EQ(lines[1].text, "/party");  // slash lines go as typed
  EXPECT_EQ(lines[2].text, "~on my way");
  EXPECT_EQ(lines[3].text, "psst");
  EXPECT_EQ(lines[3].to, "Ysolde");
  EXPECT_EQ(lines[4].text, "~nobody to whisper");  // no name: an ordinary line
  // Four of the five lines are kept: the whispered one is left out of the line history, and its
  // target goes to the name history instead.
  EXPECT_EQ(rig.chat().line_history,
            (std::vector<std::string>{"@hello", "/party", "~on my way", "~nobody to whisper"}));
  EXPECT_EQ(rig.chat().name_history, (std::vector<std::string>{"Ysolde"}));
}

TEST_F(ChatLine, HistoriesKeepTwelveWithoutRepeats) {
  std::vector<std::string> h;
  for (int i = 0; i < 13; ++i) chat::push_history(h, "line " + std::to_string(i));
  EXPECT_EQ(h.size(), 12u);
  EXPECT_EQ(h.front(), "line 1");
  // Repeating an entry moves it to the newest place and adds no second copy, so the size stays at
  // 12.
  chat::push_history(h, "line 5");
  EXPECT_EQ(h.size(), 12u);
  EXPECT_EQ(h.back(), "line 5");

  // The history is now one, two, three, and each sent line puts the position back to 0. Up wraps
  // from there to the last entry, then Down wraps to "one" and goes on to "two".
  for (const char* t : {"one", "two", "three"}) send_line(t);
  rig.key(NamedKey::Enter);
  rig.key(NamedKey::ArrowUp);
  frame();
  EXPECT_EQ(rig.chat().text, "three");  // the first Up shows the newest
  rig.key(NamedKey::ArrowDown);
  frame();
  EXPECT_EQ(rig.chat().text, "one");
  rig.key(NamedKey::ArrowDown);
  frame();
  EXPECT_EQ(rig.chat().text, "two");
}

TEST_F(ChatLine, EscapeEmptiesTheLineAndClosesIt) {
  rig.key(NamedKey::Enter);
  rig.type("draft");
  frame();
  // Escape is entered twice, as a pressed key code and as a typed key. The line has to clear the
  // key code as well, so that other systems reading it in the same frame do not act on the same
  // press.
  rig.w.resource_mut<engine::ButtonInput<engine::KeyCode>>().press(engine::KeyCode::Escape);
  rig.key(NamedKey::Escape);
  frame();
  EXPECT_FALSE(open());
  EXPECT_EQ(rig.chat().text, "");
  EXPECT_FALSE(rig.w.resource<engine::ButtonInput<engine::KeyCode>>().just_pressed(engine::KeyCode::Escape));
}

TEST_F(ChatLine, BoxKeys) {
  chat::ChatLog& log = rig.log();
  // Twenty lines are more than two pages of nine, which lets the scroll reach its limit.
  for (int i = 0; i < 20; ++i) chat::add_chat_message(log, chat::ChatKind::Normal, "A", "", "x");
  rig.key(NamedKey::F4);  // the box is closed: nothing
  rig.key(NamedKey::F2);  // the line is closed, yet the whisper view switches
  frame();
  EXPECT_EQ(rig.log().page_rows, 6u);
  EXPECT_TRUE(rig.log().whispers_only);
  // All these keys arrive in one frame and are handled in order: F5 has to open the box before F4
  // can enlarge the page from 6 to 9 rows, and PageUp then moves by the new size.
  rig.key(NamedKey::F2);
  rig.key(NamedKey::Enter);
  rig.key(NamedKey::F5);  // frame mode
  rig.key(NamedKey::F4);
  rig.key(NamedKey::F4, true);  // a repeat does not count
  rig.key(NamedKey::PageUp);
  frame();
  EXPECT_TRUE(rig.log().box_open);
  EXPECT_EQ(rig.log().page_rows, 9u);
  EXPECT_EQ(rig.log().scroll, 9u);
  rig.key(NamedKey::PageUp);
  frame();
  EXPECT_EQ(rig.log().scroll, 11u);  // no further back than 20 lines less a page of 9
  // Two pages down from 11 give 2 and then 0: the second step stops at the newest line and does
  // not wrap below zero.
  rig.key(NamedKey::PageDown);
  rig.key(NamedKey::PageDown);
  frame();
  EXPECT_EQ(rig.log().scroll, 0u);
}

TEST_F(ChatLine, SocialWhisperAndSayToOpenTheLine) {
  rig.w.write(ui::Social{ui::SocialAction::Whisper, "Ysolde"});
  frame();
  EXPECT_TRUE(open());
  EXPECT_EQ(rig.chat().whisper_name, "Ysolde");
  rig.key(NamedKey::Escape);
  frame();
  // Empties the name history, so no earlier name can be offered for the next whisper.
  rig.chat().name_history.clear();
  rig.w.write(chat::SayTo{chat::ChatChannel::Whisper});
  frame();
  EXPECT_TRUE(rig.chat().name_focused);  // no name to whisper yet: the name field takes the keys
  rig.type("Brannoc");
  frame();
  // Only the typed name is there, so the field was empty when it took the keys and "Ysolde" was
  // not kept in front.
  EXPECT_EQ(rig.chat().whisper_name, "Brannoc");
  // Choosing a channel while the line is already open switches the channel.
  rig.w.write(chat::SayTo{chat::ChatChannel::Guild});
  frame();
  EXPECT_EQ(rig.chat().channel, 2);
}

TEST_F(ChatLine, AnotherFieldHoldingTheKeyboardSuspendsTheLine) {
  rig.w.resource_mut<canvas::Typing>().in_field = true;
  rig.key(NamedKey::Enter);
  frame();
  EXPECT_FALSE(open());
  rig.w.resource_mut<canvas::Typing>().in_field = false;
  frame();  // the Enter was taken by the other field, not kept for later
  EXPECT_FALSE(open());
}

TEST_F(ChatLine, FieldLimits) {
  rig.chat().channel = 1;
  rig.chat().whisper_mode = false;
  rig.key(NamedKey::Enter);
  rig.type(std::string(70, 'a'));
  frame();
  // 59 characters and the one-character prefix make 60, so a full line still fits once the prefix
  // is added.
  EXPECT_EQ(rig.chat().text.size(), 59u);  // room for the party prefix
  rig.chat().name_focused = true;
  rig.chat().whisper_mode = true;
  rig.type("AVeryLongName");
  frame();
  // Names stop at ten characters, the size of the name field in the packets below.
  EXPECT_EQ(rig.chat().whisper_name, "AVeryLongN");
}

TEST_F(ChatLine, APostThatMustWaitStaysInTheLine) {
  rig.at(100.0f);
  // 4.5 s have passed since the last post, so 5.5 s of the 10 are left, shown rounded up as 6. The
  // line stays open so that the player does not have to type it again.
  rig.w.resource_mut<chatwin::PostGate>().last = 95.5f;
  send_line("/post #sell boots");
  EXPECT_TRUE(open());
  EXPECT_EQ(rig.chat().text, "/post #sell boots");
  EXPECT_TRUE(said().empty());
  EXPECT_EQ(rig.log().notice_ring.back().text, "You can post again in 6 s.");
}

TEST_F(ChatLine, PostWaitIsRoundedUpAndCanBeLifted) {
  EXPECT_FALSE(chat::post_wait_left(false, 0.0f, 1.0f));
  EXPECT_EQ(chat::post_wait_left(true, 10.0f, 10.0f), 10u);
  EXPECT_EQ(chat::post_wait_left(true, 10.0f, 19.5f), 1u);
  // The wait is over at exactly 10 s, so no "0 s" is ever reported.
  EXPECT_FALSE(chat::post_wait_left(true, 10.0f, 20.0f));
  ::setenv("ORV_POST_NOWAIT", "", 1);
  EXPECT_FALSE(chat::post_wait_left(true, 10.0f, 10.0f));
  ::unsetenv("ORV_POST_NOWAIT");
}

TEST_F(ChatLine, GlobalPostGatesWhenSending) {
  chatwin::PostGate gate;
  rig.stats().level = 9;
  chat::send_typed_line(&rig.w.resource<net::Server>(), &rig.stats(), "/post #sell boots", gate, rig.log(), 50.0f);
  EXPECT_TRUE(rig.sent().empty());
  EXPECT_EQ(rig.log().notice_ring.back().text, "Global chat opens at level 10.");

  rig.stats().level = 10;
  // This goes through at the same time as the refused attempt, which shows that a refusal for
  // level does not start the wait.
  chat::send_typed_line(&rig.w.resource<net::Server>(), &rig.stats(), "/post #sell boots", gate, rig.log(), 50.0f);
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  // Skips the 3 header bytes and the 10-byte name to reach the text, in which "#sell" has been
  // written out as "[#selling]".
  EXPECT_EQ(chat_test::bytes_of(sent[0]).substr(13), std::string("/post [#selling] boots") + '\0');
  EXPECT_EQ(gate.last, 50.0f);
  chat::send_typed_line(&rig.w.resource<net::Server>(), &rig.stats(), "/post again", gate, rig.log(), 50.0f);
  // The packet taken above is not returned again, so an empty list means that the second post sent
  // nothing.
  EXPECT_TRUE(rig.sent().empty());
  EXPECT_EQ(rig.log().notice_ring.back().text, "You can post again in 10 s.");
}

TEST_F(ChatLine, TheTypedLinePacket) {
  chatwin::PostGate gate;
  chat::send_typed_line(&rig.w.resource<net::Server>(), &rig.stats(), "hello there", gate, rig.log(), 0.0f);
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  // The second byte is the total length: 3 + 10 + 11 + 1 = 25 = 0x19. The literals are given
  // explicit lengths because they contain zero bytes, which would otherwise end them early.
  const std::string want = std::string("\xC1\x19\x00", 3) + std::string("Hero\0\0\0\0\0\0", 10) + "hello there" + '\0';
  EXPECT_EQ(chat_test::bytes_of(sent[0]), want);
}

TEST_F(ChatLine, StatCommandsAreWrittenAsTheServerReadsThem) {
  // Case is ignored, runs of spaces shrink to one and "com" becomes "cmd". The stat has to be a
  // whole word, so "/adds" and "/strength 5" pass through untouched.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/str 10", "/add str 10"},       {"/addstr 10", "/add str 10"}, {"/AddStr   10", "/add str 10"},
      {"/ene", "/add ene"},             {"/add com 5", "/add cmd 5"},  {"/ADD COM", "/add cmd"},
      {"/adds", "/adds"},               {"/strength 5", "/strength 5"}, {"hello", "hello"},
      {"/cmd 1 2", "/add cmd 1 2"},
  };
  for (const auto& [line, want] : cases) EXPECT_EQ(chat::rewrite_stat_command(line), want) << line;
}

TEST_F(ChatLine, AWhisperPacketAndItsEchoWithoutTheWordsInTheLog) {
  orv::test::LogCapture capture;
  const std::string text(60, 'w');
  chat::send_whisper(&rig.w.resource<net::Server>(), rig.log(), "Hero", "Ysoldeanne", text);
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  // 3 header bytes, 10 of name, 60 of text and the closing zero make 74. The target's name fills
  // its field completely, leaving no zero between name and text.
  ASSERT_EQ(sent[0].size(), 74u);
  EXPECT_EQ(sent[0][1], 74);
  EXPECT_EQ(sent[0][2], 0x02);
  EXPECT_EQ(chat_test::bytes_of(sent[0]).substr(3, 10), "Ysoldeanne");
  EXPECT_EQ(sent[0].back(), 0);
  ASSERT_EQ(rig.log().lines.size(), 1u);
  EXPECT_EQ(rig.log().lines[0].sender, "Hero");
  EXPECT_EQ(rig.log().lines[0].peer, "Ysoldeanne");
  EXPECT_EQ(capture.count("chat: whisper to Ysoldeanne (60 bytes)"), 1);
  // The log may hold the target and the length of a whisper, but not its words.
  EXPECT_EQ(capture.count(text), 0);

  // Offline: nothing leaves, the echo still shows.
  rig.shared->online = false;
  chat::send_whisper(&rig.w.resource<net::Server>(), rig.log(), "Hero", "Ysolde", "later");
  EXPECT_TRUE(rig.sent().empty());
  EXPECT_EQ(rig.log().lines.size(), 2u);
}

}  // namespace
