// The view list and the line intake: threads, scroll memory, unread counts, the banner, scroll
// anchoring, the caps per group of channels, and the chat log read through the window's own
// cursor (the bottom box keeps its lines).
#include "chatwin/chatwin_rig.hpp"
#include "chatwin/lines/intake.hpp"
#include "chatwin/views.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace chatwin_test;
using orv::chatwin::ChatWin;

std::size_t thread_index(const ChatWin& w, const std::string& partner) {
  return *orv::chatwin::find_thread(w, partner);
}

TEST(Views, ThreadsOpenOnceAndCloseKeepingTheShownView) {
  ChatWin w;
  orv::chatwin::open_whisper_thread(w, "Mira");
  ASSERT_EQ(w.views.size(), 11u);
  EXPECT_EQ(w.current, 10u);
  EXPECT_TRUE(w.save_needed);
  orv::chatwin::open_whisper_thread(w, "MIRA");  // the same thread, its label as it was
  EXPECT_EQ(w.views.size(), 11u);
  EXPECT_EQ(w.views[10].label, "Mira");
  orv::chatwin::open_whisper_thread(w, "Bob");
  orv::chatwin::select_view(w, 11);                  // Bob shown, Mira before it
  orv::chatwin::close_view(w, 10);                   // closing a thread left of the shown one
  EXPECT_EQ(w.views[w.current].partner, "Bob");
  orv::chatwin::close_view(w, 3);                    // a channel view stays
  EXPECT_EQ(w.views.size(), 11u);
  orv::chatwin::close_view(w, w.current);            // the shown thread: back to All
  EXPECT_EQ(w.current, 0u);
  EXPECT_EQ(w.views.size(), 10u);
}

TEST(Views, ScrollMemoryComesBackAndTheBannersThreadClearsIt) {
  ChatWin w;
  w.scroll_lines = 40;
  w.unseen = 3;
  orv::chatwin::select_view(w, 2);
  EXPECT_EQ(w.scroll_lines, 0u);
  EXPECT_EQ(w.view_slide.direction, 1.0f);
  orv::chatwin::select_view(w, 0);
  EXPECT_EQ(w.scroll_lines, 40u);
  EXPECT_EQ(w.unseen, 3u);
  w.scroll = 50.0f;
  w.views[0].unread = 4;
  orv::chatwin::select_view(w, 0);  // the view already shown: unread goes, the scroll stays
  EXPECT_EQ(w.views[0].unread, 0u);
  EXPECT_EQ(w.scroll, 50.0f);
  w.banner = orv::chatwin::Banner{"Mira", "hi", 1, 1};
  orv::chatwin::open_whisper_thread(w, "mira");
  EXPECT_FALSE(w.banner);
  orv::chatwin::select_view(w, 99);  // past the views: nothing
  EXPECT_EQ(w.views[w.current].partner, "mira");
}

// Spam from many names never grows the view list (nor the history file) past the ceiling: the
// thread dropped is the idle one talked in longest ago, then the oldest of the unread ones; the
// shown view and the thread a line is arriving for stay.
TEST(Views, ThreadsStopAtTheCeilingTheOldestIdleOneGoingFirst) {
  using orv::chatwin::kMaxWhisperThreads;
  ChatWin w;
  const auto whisper = [&](const std::string& name) { orv::chatwin::add_window_line(w, whisper_line(name, name, "hi"), "Hero"); };
  for (std::size_t i = 0; i < kMaxWhisperThreads; ++i) whisper("P" + std::to_string(i));
  ASSERT_EQ(w.views.size(), 10 + kMaxWhisperThreads);
  for (const char* read : {"P2", "P1"}) orv::chatwin::select_view(w, thread_index(w, read));  // idle now
  orv::chatwin::select_view(w, 0);
  const auto has = [&](const std::string& name) { return orv::chatwin::find_thread(w, name).has_value(); };
  whisper("New1");
  EXPECT_FALSE(has("P1")) << "the oldest idle thread, though P0 is older";
  EXPECT_TRUE(has("P0") && has("P2") && has("New1"));
  whisper("New2");
  EXPECT_FALSE(has("P2"));
  whisper("New3");
  EXPECT_FALSE(has("P0")) << "no idle thread left: the oldest";
  orv::chatwin::select_view(w, thread_index(w, "P3"));
  whisper("New4");
  EXPECT_TRUE(has("P3")) << "the shown thread stays";
  EXPECT_FALSE(has("P4"));
  EXPECT_EQ(w.views[w.current].partner, "P3");
  orv::chatwin::open_whisper_thread(w, "Opened");
  EXPECT_EQ(w.views[w.current].partner, "Opened") << "a thread opened by hand is shown";
  EXPECT_FALSE(has("P3")) << "no longer shown, it is the one idle thread";
  EXPECT_TRUE(has("P5"));
  EXPECT_EQ(w.views.size(), 10 + kMaxWhisperThreads);
  EXPECT_EQ(w.views.back().partner, "Opened");
}

TEST(Intake, WhispersOpenThreadsCountUnreadAndFeedTheBanner) {
  ChatWin w;
  w.hero_name = "Hero";
  orv::chatwin::add_window_line(w, whisper_line("Mira", "Mira", "psst"), "Hero");
  const std::size_t t = thread_index(w, "Mira");
  EXPECT_EQ(w.views[t].unread, 1u);
  ASSERT_TRUE(w.banner);
  EXPECT_EQ(w.banner->partner, "Mira");
  EXPECT_EQ(w.banner->serial, 1u);
  orv::chatwin::add_window_line(w, whisper_line("mira", "mira", "again"), "Hero");
  EXPECT_EQ(w.views.size(), 11u);
  EXPECT_EQ(w.banner->count, 2u);
  EXPECT_EQ(w.banner->serial, 2u);
  EXPECT_EQ(w.banner->text, "again");
  EXPECT_EQ(w.views[0].unread, 0u) << "All never counts";

  // Our own whisper to Bob: a thread, no banner change, no unread.
  orv::chatwin::add_window_line(w, whisper_line("Hero", "Bob", "hello"), "Hero");
  EXPECT_EQ(w.views[thread_index(w, "Bob")].unread, 0u);
  EXPECT_EQ(w.banner->partner, "Mira");

  // With the window open on Mira's thread her whisper is looked at.
  orv::chatwin::select_view(w, t);
  orv::chatwin::add_window_line(w, whisper_line("Mira", "Mira", "seen"), "Hero");
  EXPECT_EQ(w.views[t].unread, 0u);
  EXPECT_EQ(w.banner->count, 2u);
}

TEST(Intake, ChannelsCountOnTheirOwnViewAndSystemLinesNowhere) {
  ChatWin w;
  orv::chatwin::add_window_line(w, line(4, "Orrin", "axes"), "Hero");
  orv::chatwin::add_window_line(w, line(8, "", "a notice"), "Hero");
  EXPECT_EQ(w.views[*orv::chatwin::find_channel_view(w, 4)].unread, 1u);
  EXPECT_EQ(w.views[*orv::chatwin::find_channel_view(w, 8)].unread, 0u);
  EXPECT_EQ(w.views[0].unread, 0u);
}

// The hero's own lines count as unread nowhere; own is the hero's name byte for byte.
TEST(Intake, OnlyTheHerosNameByteForByteCountsAsOwnForUnread) {
  Rig rig;
  rig.in_world();
  const std::size_t party = *orv::chatwin::find_channel_view(rig.win(), 1);
  rig.log().lines.push(line(1, "Hero", "our own"));
  rig.run(orv::chatwin::take_new_lines);
  EXPECT_EQ(rig.win().views[party].unread, 0u);
  rig.log().lines.push(line(1, "hero", "another letter case"));
  rig.run(orv::chatwin::take_new_lines);
  EXPECT_EQ(rig.win().views[party].unread, 1u);
  ChatWin no_hero;
  orv::chatwin::add_window_line(no_hero, line(1, "", "no sender, no hero: ours"), "");
  EXPECT_EQ(no_hero.views[party].unread, 0u);
}

TEST(Intake, AScrolledUpViewStaysOnItsLines) {
  ChatWin w;
  w.scroll_lines = 5;
  orv::chatwin::add_window_line(w, line(0, "Rowan", "one"), "Hero");
  EXPECT_EQ(w.scroll_lines, 6u);
  EXPECT_EQ(w.unseen, 1u);
  w.scroll_lines = 0;
  w.scroll = 100.0f;  // the phone list scrolled up
  orv::chatwin::add_window_line(w, line(0, "Rowan", "two"), "Hero");
  EXPECT_EQ(w.arrived_while_up, 1u);
  // A view left scrolled up counts too.
  orv::chatwin::select_view(w, 3);  // Party
  w.scroll_memory["All"] = {7, 0};
  orv::chatwin::add_window_line(w, line(0, "Rowan", "three"), "Hero");
  EXPECT_EQ(w.scroll_memory["All"].scroll_lines, 8u);
}

TEST(Intake, EachGroupOfChannelsKeepsItsCap) {
  ChatWin w;
  for (int i = 0; i < 1000; ++i) orv::chatwin::add_window_line(w, line(3 + i % 4, "P", "x" + std::to_string(i)), "Hero");
  ASSERT_EQ(w.lines.size(), 1000u);
  EXPECT_EQ(w.lines[0].text, "x0");
  orv::chatwin::add_window_line(w, line(5, "P", "new"), "Hero");  // #buying pushes out the oldest #chatting line
  EXPECT_EQ(w.lines.size(), 1000u);
  EXPECT_EQ(w.lines[0].text, "x1");
  EXPECT_EQ(w.lines.channel_count(3), 249u);
  orv::chatwin::add_window_line(w, line(0, "R", "general"), "Hero");
  EXPECT_EQ(w.lines.size(), 1001u) << "another group's line takes nothing";

  // A thread's unread count never stays above the lines it still holds.
  ChatWin t;
  for (int i = 0; i < 500; ++i) orv::chatwin::add_window_line(t, whisper_line("Mira", "Mira", "a"), "Hero");
  const std::size_t mira = thread_index(t, "Mira");
  EXPECT_EQ(t.views[mira].unread, 500u);
  orv::chatwin::add_window_line(t, whisper_line("Bob", "Bob", "b"), "Hero");
  EXPECT_EQ(t.views[mira].unread, 499u);
}

TEST(Intake, TheStoreKeepsTheArrivalOrderAcrossItsGroups) {
  orv::chatwin::WindowLines lines;
  for (int i = 0; i < 6; ++i) lines.push_back(line(i % 2 ? 9 : 1, "S", std::to_string(i), 1, "Mira"));
  const auto texts = [&] {
    std::string out;
    for (const auto& l : lines) out += l.text;
    return out;
  };
  EXPECT_EQ(texts(), "012345");
  EXPECT_EQ(lines.peer_count("MIRA"), 3u);
  lines.drop_oldest_of_bucket(orv::chatwin::line_bucket(9));
  EXPECT_EQ(texts(), "02345");
  lines.push_back(line(0, "S", "6"));
  EXPECT_EQ(lines.erase_if([](const auto& l) { return l.text == "2"; }), 1u);
  EXPECT_EQ(texts(), "03456");
  EXPECT_EQ(lines[1].text, "3");
  EXPECT_EQ(lines.back().text, "6");
  EXPECT_EQ(lines.peer_count("mira"), 2u);
  EXPECT_EQ(lines.channel_count(1), 2u);

  // A copy reads its own lines, in order, and outlives the store it came from.
  auto copy = std::make_unique<orv::chatwin::WindowLines>(lines);
  orv::chatwin::WindowLines assigned;
  assigned = *copy;
  lines.clear();
  lines.push_back(line(0, "S", "x"));
  copy.reset();
  std::string out;
  for (const auto& l : assigned) out += l.text;
  EXPECT_EQ(out, "03456");
  EXPECT_EQ(assigned.back().text, "6");
}

TEST(Intake, TheWindowReadsTheLogThroughItsOwnCursor) {
  Rig rig;
  rig.log().lines.push(line(0, "Early", "before the history"));
  rig.run(orv::chatwin::take_new_lines);
  EXPECT_TRUE(rig.win().lines.empty()) << "no character loaded: dropped";
  rig.in_world();
  orv::chat::add_chat_message(rig.log(), orv::chat::ChatKind::Normal, "Rowan", "", "hail");
  rig.run(orv::chatwin::take_new_lines);
  rig.run(orv::chatwin::take_new_lines);
  ASSERT_EQ(rig.win().lines.size(), 1u);
  EXPECT_EQ(rig.win().lines[0].text, "hail");
  EXPECT_EQ(rig.log().box_lines.size(), 1u) << "the bottom box keeps its lines";
  EXPECT_EQ(rig.log().lines.size(), 2u) << "the log keeps them for its other readers";
}

}  // namespace
