// The chat model: notices into the log and the ring, the world's arrival notices, chat messages
// into the full log and the bottom box (routing, ignored senders, hidden channels, filter words,
// the split of long lines, the cap and the scroll), global post lines, and the full log read by
// several readers at their own pace.
#include "chat/chat_log.hpp"
#include "chat/chat_plugin.hpp"
#include "chat/macros.hpp"
#include "engine/core/app.hpp"
#include "chat_texts.hpp"
#include "support/log_capture.hpp"
#include "world/components.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orv;
using chat::ChatKind;

const engine::Color kBlue = engine::Color::linear_rgba(0.4f, 0.6f, 1.0f, 1.0f);

class Notices : public testing::Test {
 protected:
  static void SetUpTestSuite() { chat_test::provide_chat_texts(); }
};

TEST_F(Notices, SystemLineAndRingWithTheQuietTailKeptOutOfTheLog) {
  chat::ChatLog log;
  chat::post_notice(log, "", kBlue);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(log.notice_ring.empty());

  chat::post_notice(log, "The gate opens", kBlue);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].channel, chat::kSystemChannel);
  EXPECT_EQ(log.lines[0].text, "The gate opens");
  EXPECT_TRUE(log.lines[0].sender.empty());
  EXPECT_TRUE(log.box_lines.empty());  // notices never reach the bottom box
  ASSERT_EQ(log.notice_ring.size(), 1u);
  EXPECT_EQ(log.notice_ring[0].colour, kBlue);

  chat::post_notice(log, "Brannoc is (away)", kBlue);     // the ring only
  chat::post_notice(log, "Brannoc Party (away)", kBlue);  // the kept tail reaches the log too
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1].text, "Brannoc Party (away)");
  EXPECT_EQ(log.notice_ring.size(), 3u);
}

TEST_F(Notices, TheRingKeepsTheSixNewest) {
  chat::ChatLog log;
  for (int i = 0; i < 7; ++i) chat::post_notice(log, "notice " + std::to_string(i), kBlue);
  ASSERT_EQ(log.notice_ring.size(), 6u);
  EXPECT_EQ(log.notice_ring.front().text, "notice 1");
  EXPECT_EQ(log.notice_ring.back().text, "notice 6");
  EXPECT_EQ(log.lines.size(), 7u);
}

TEST_F(Notices, ArrivalNoticesOfTheWorldArePosted) {
  orv::test::LogCapture capture;
  engine::App app;
  app.world().insert_resource(chat::MacroFile{testing::TempDir() + "/no-such-folder/macro.txt"});
  app.add_plugins(chat::ChatPlugin{});
  app.world().write(world::ArrivalNotice{"You are in Nowhere", kBlue});
  app.update();
  app.update();
  const auto& log = app.world().resource<chat::ChatLog>();
  ASSERT_EQ(log.notice_ring.size(), 1u);  // posted once, not once a frame
  EXPECT_EQ(log.notice_ring[0].text, "You are in Nowhere");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].channel, chat::kSystemChannel);
  EXPECT_EQ(capture.count("chat: notice: "), 0) << "the notice is shown, not logged";
}

TEST(ChatMessages, PeersRoutingAndIgnoredSenders) {
  chat::ChatLog log;
  log.ignored = {"Grimbold"};
  chat::add_chat_message(log, ChatKind::Whisper, "Ysolde", "", "psst");
  chat::add_chat_message(log, ChatKind::Party, "Ysolde", "Brannoc", "go left");
  chat::add_chat_message(log, ChatKind::Normal, "GRIMBOLD", "", "buy my junk");  // ignored, any case
  chat::add_chat_message(log, ChatKind::Long, "Brannoc", "", "hello");
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[0].peer, "Ysolde");  // a whisper's peer is its sender when none is given
  EXPECT_EQ(log.lines[0].channel, chat::kWhisperChannel);
  EXPECT_EQ(log.lines[1].peer, "");  // only whispers keep a peer
  EXPECT_EQ(log.lines[1].channel, chat::kPartyChannel);
  EXPECT_EQ(log.lines[2].channel, chat::kGeneralChannel);
  ASSERT_EQ(log.box_lines.size(), 3u);
  EXPECT_EQ(log.box_lines[2].kind, ChatKind::Normal);  // a long line is a normal one
  EXPECT_EQ(log.box_lines[0].name, "Ysolde");
}

TEST(ChatMessages, HiddenChannelsReachOnlyTheFullLog) {
  orv::test::LogCapture capture;
  chat::ChatLog log;  // System is hidden from the box at start
  chat::add_chat_message(log, ChatKind::System, "", "", "You are now in a guild");
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.box_lines.empty());
  EXPECT_EQ(capture.count("chat: System, line kept out of the log (Show in chat off)"), 1);
}

TEST(ChatMessages, FilterWordsAreCaseSensitiveAndOnlyFilterNormalLines) {
  chat::ChatLog log;
  log.filter_words = {"sword"};
  chat::add_chat_message(log, ChatKind::Normal, "Ysolde", "", "a Sword for sale");
  chat::add_chat_message(log, ChatKind::Normal, "Ysolde", "", "a sword for sale");
  chat::add_chat_message(log, ChatKind::Normal, "swordfish", "", "hi");
  chat::add_chat_message(log, ChatKind::Party, "Ysolde", "", "no weapons");
  chat::add_chat_message(log, ChatKind::Normal, "[POST]", "", "Brannoc: [#selling] axes");
  std::vector<std::string> texts;
  for (const auto& l : log.box_lines) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"a sword for sale", "hi", "no weapons", "axes"}));
  EXPECT_EQ(log.lines.size(), 5u);  // the full log keeps every line
}

TEST(ChatMessages, LongLinesSplitAfterTheName) {
  struct Case {
    std::string name, text;
    std::vector<std::string> want;
  };
  const std::string sixty = "aaaaaaaaa bbbbbbbbb ccccccccc ddddddd eeeeeeeee fffffffff ggg";  // 60 characters
  const std::vector<Case> cases = {
      {"A", "nineteen characters", {"nineteen characters"}},  // never split below 20 characters
      {std::string(47, 'n'), "nineteen characters", {"nineteen characters"}},
      // A 10-character name leaves 37: the cut moves back to the last space before it.
      {"Brannocsen", sixty, {"aaaaaaaaa bbbbbbbbb ccccccccc", "ddddddd eeeeeeeee fffffffff ggg"}},
      // 47 characters or more leave nothing: an empty first piece and the whole text.
      {std::string(47, 'n'), "twenty one characters", {"", "twenty one characters"}},
      {"", std::string(55, 'x'), {std::string(50, 'x'), std::string(5, 'x')}},  // no space: at the limit
  };
  for (const Case& c : cases) EXPECT_EQ(chat::box_pieces(c.name, c.text), c.want) << c.name << ": " << c.text;

  chat::ChatLog log;
  chat::add_chat_message(log, ChatKind::Normal, "Brannocsen", "", sixty);
  ASSERT_EQ(log.box_lines.size(), 2u);
  EXPECT_EQ(log.box_lines[0].name, "Brannocsen");
  EXPECT_EQ(log.box_lines[1].name, "");  // the continuation line has no name
}

TEST(ChatMessages, TheBoxKeepsTwoHundredAndTheScrollHoldsItsPlace) {
  chat::ChatLog log;
  for (int i = 0; i < 201; ++i) chat::add_chat_message(log, ChatKind::Normal, "A", "", "line " + std::to_string(i));
  EXPECT_EQ(log.box_lines.size(), 200u);
  EXPECT_EQ(log.box_lines.front().text, "line 1");
  EXPECT_EQ(log.lines.size(), 201u);

  log.whispers_only = true;
  for (int i = 0; i < 12; ++i) chat::add_chat_message(log, ChatKind::Whisper, "W", "", "w");
  log.scroll = 5;
  chat::add_chat_message(log, ChatKind::Normal, "A", "", "not a whisper");
  EXPECT_EQ(log.scroll, 5u);  // the view of whispers did not move
  chat::add_chat_message(log, ChatKind::Whisper, "W", "", "one more");
  EXPECT_EQ(log.scroll, 6u);  // still on the same lines

  chat::ChatLog few;
  for (int i = 0; i < 3; ++i) chat::add_chat_message(few, ChatKind::Whisper, "W", "", "w");
  few.scroll = 2;
  chat::add_chat_message(few, ChatKind::Whisper, "W", "", "w");
  EXPECT_EQ(few.scroll, 0u);  // four lines fit a page of six: nothing to scroll back to
}

TEST(ChatMessages, GlobalPostLines) {
  struct Case {
    std::string text;
    chat::PostLine want;
  };
  const std::vector<Case> cases = {
      {"Brannoc: [#SELLING]   two axes", {"Brannoc", 4, "two axes"}},
      {"Brannoc the Bold: [#selling] axes", {"[POST]", 3, "Brannoc the Bold: [#selling] axes"}},
      {"Brannoc: [#trading] axes", {"Brannoc", 3, "[#trading] axes"}},
      {"Brannoc: [#buying axes", {"Brannoc", 3, "[#buying axes"}},
      {": no name", {"[POST]", 3, ": no name"}},
      {"Ysolde: [#looking-for-party]lvl 30", {"Ysolde", 6, "lvl 30"}},
  };
  for (const Case& c : cases) EXPECT_EQ(chat::parse_post_line(c.text), c.want) << c.text;

  chat::ChatLog log;
  chat::add_chat_message(log, ChatKind::Normal, "[POST]", "", "Brannoc: [#buying] boots");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].sender, "Brannoc");
  EXPECT_EQ(log.lines[0].channel, 5u);
  ASSERT_EQ(log.box_lines.size(), 1u);
  EXPECT_EQ(log.box_lines[0].kind, chat::post_kind(5));
}

TEST(ChatLines, EveryReaderTakesTheNewLinesAtItsOwnPace) {
  chat::ChatLines lines;
  chat::LineCursor window, report;
  for (int i = 0; i < 3; ++i) lines.push(chat::new_chat_line(0, "A", "", std::to_string(i)));
  EXPECT_EQ(lines.take_new(window), 0u);  // all three are new to the window
  EXPECT_EQ(lines.take_new(window), 3u);  // and none the next time
  lines.push(chat::new_chat_line(0, "A", "", "3"));
  EXPECT_EQ(lines.take_new(window), 3u);
  EXPECT_EQ(lines.take_new(report), 0u);  // the other reader still sees all four

  // A purge keeps the others' places.
  EXPECT_EQ(lines.erase_if([](const chat::ChatLine& l) { return l.text == "1"; }), 1u);
  lines.push(chat::new_chat_line(0, "A", "", "4"));
  const std::size_t from = lines.take_new(window);
  ASSERT_EQ(lines.size() - from, 1u);
  EXPECT_EQ(lines[from].text, "4");

  // A reader that fell behind the cap is told how many lines it missed.
  chat::ChatLines full;
  chat::LineCursor late;
  for (std::size_t i = 0; i < chat::ChatLines::kCap + 5; ++i) full.push(chat::new_chat_line(0, "", "", "x"));
  EXPECT_EQ(full.size(), chat::ChatLines::kCap);
  std::uint64_t dropped = 0;
  EXPECT_EQ(full.take_new(late, &dropped), 0u);
  EXPECT_EQ(dropped, 5u);
}

TEST(ChatLines, StampsAreHoursAndMinutes) {
  const chat::ChatLine line = chat::new_chat_line(9, "A", "B", "t");
  ASSERT_EQ(line.stamp.size(), 5u);
  EXPECT_EQ(line.stamp[2], ':');
  EXPECT_GT(line.unix_secs, 1600000000u);
}

TEST(ChatTabs, DefaultTabsAndWhereALineGoes) {
  const auto& tabs = chat::default_chat_tabs();
  ASSERT_EQ(tabs.size(), 10u);
  EXPECT_EQ(tabs[0].name, "All");
  EXPECT_EQ(tabs[2].name, "Announcements");
  const chat::ChatLine whisper = chat::new_chat_line(9, "A", "A", "t");
  const chat::Routing r = chat::route_chat_line(tabs, whisper, {8}, {});
  EXPECT_EQ(r.tabs, (std::vector<std::size_t>{0}));  // whispers have no tab of their own
  EXPECT_TRUE(r.in_box);
  const chat::ChatLine notice = chat::new_chat_line(8, "", "", "t");
  EXPECT_FALSE(chat::route_chat_line(tabs, notice, {8}, {""}).tabs.empty());  // notices are never ignored
}

}  // namespace
