// The test switches: the scripted whispers in and out, the timed view script, and the demo feed.
#include "chatwin/chatwin_rig.hpp"
#include "chatwin/lines/demo_feed.hpp"
#include "chatwin/lines/test_switches.hpp"
#include "chatwin/views.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace chatwin_test;
using orv::chatwin::ScriptedWhisper;

TEST(Scripts, WhisperAndViewScriptsRead) {
  // An entry whose time does not read as a number ("x Nobody: no") is dropped. The text is split
  // at the first colon after the name, so "a: b" stays whole, and the result keeps the order
  // written: 5, 12, 7, not sorted by time.
  EXPECT_EQ(orv::chatwin::parse_whisper_script("5 Mira: hi; 12 Bob:  spaced out ;x Nobody: no; 7 Cut: a: b", std::nullopt),
            (std::vector<ScriptedWhisper>{{5, "Mira", "hi"}, {12, "Bob", "spaced out"}, {7, "Cut", "a: b"}}));
  // With a default given, an entry without a time takes it (Mira at 6), while one without a colon
  // is still dropped.
  EXPECT_EQ(orv::chatwin::parse_whisper_script("Mira: soon; 2.5 Bob: now; no colon", 6.0f),
            (std::vector<ScriptedWhisper>{{6, "Mira", "soon"}, {2.5f, "Bob", "now"}}));
  // Views have no default time: the bare "Party" and the "x Party" both go, which leaves 2 of the
  // 4 entries.
  const auto views = orv::chatwin::parse_view_script("2 Party; 4 Guild;Party;x Party");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[1].label, "Guild");
}

TEST(Scripts, IncomingWhispersWaitForTheHeroAndPlayOnce) {
  orv::test::ScopedEnv env;
  env.set("ORV_WHISPER_IN", "5 Mira: hi; 12 Bob: later");
  Rig rig;
  rig.w.resource_mut<orv::canvas::Stats>().name.clear();
  // Both entries, due at 5 and 12, are past due at 20 s, so only the empty hero name can hold them
  // back.
  rig.at(20.0f);
  rig.run(orv::chatwin::play_incoming_whispers);
  EXPECT_TRUE(rig.log().lines.empty());
  rig.w.resource_mut<orv::canvas::Stats>().name = "Hero";
  rig.run(orv::chatwin::play_incoming_whispers);
  // A second run at the same time must add nothing: 2 lines, not 4.
  rig.run(orv::chatwin::play_incoming_whispers);
  ASSERT_EQ(rig.log().lines.size(), 2u);
  EXPECT_EQ(rig.log().lines[0].peer, "Mira");
  EXPECT_EQ(rig.log().lines[0].channel, 9u);
}

// The hero's scripted whispers leave as the window's own do, in list order: an entry without a
// time goes at 6 s and holds back the one after it, due earlier.
TEST(Scripts, OutgoingWhispersGoInListOrder) {
  orv::test::ScopedEnv env;
  env.set("ORV_WHISPER", "Mira: soon; 2.5 Bob: now");
  Rig rig;
  const auto said = [&] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& s : rig.messages<orv::chat::Said>()) out.emplace_back(s.to.value_or(""), s.text);
    return out;
  };
  // Bob's entry is already due at 2.5 s, but Mira's stands before it and waits for 6 s, so nothing
  // leaves yet.
  rig.at(3.0f);
  rig.run(orv::chatwin::play_outgoing_whispers);
  EXPECT_TRUE(said().empty());
  rig.at(6.0f);
  rig.run(orv::chatwin::play_outgoing_whispers);
  rig.run(orv::chatwin::play_outgoing_whispers);
  EXPECT_EQ(said(), (std::vector<std::pair<std::string, std::string>>{{"Mira", "soon"}, {"Bob", "now"}}));
}

TEST(Scripts, TheViewScriptPlaysInOrder) {
  orv::test::ScopedEnv env;
  orv::test::LogCapture log;
  env.set("ORV_CHAT_VIEW", "2 Party; 4 guild; 5 Nobody");
  Rig rig;
  // All three entries are due at 10 s, so one run plays them through: Party, then Guild (matched
  // in another letter case), then Nobody, which is logged and leaves Guild shown.
  rig.at(10.0f);
  rig.run(orv::chatwin::apply_chat_view_switch);
  EXPECT_EQ(rig.win().views[rig.win().current].label, "Guild");
  EXPECT_EQ(log.count("chat: ORV_CHAT_VIEW: no view Nobody"), 1);
  // An entry that found no view is used up as well, so its log line is not repeated.
  rig.run(orv::chatwin::apply_chat_view_switch);
  EXPECT_EQ(log.count("chat: ORV_CHAT_VIEW: no view Nobody"), 1);
}

TEST(Demo, ModesAndTheirLines) {
  const auto talk = orv::chatwin::demo_lines("talk", "Hero", 100'000);
  ASSERT_EQ(talk.size(), 8u);
  for (std::size_t i = 1; i < talk.size(); ++i) EXPECT_LE(talk[i - 1].unix_secs, talk[i].unix_secs);
  EXPECT_EQ(talk.front().sender, "Hero");
  EXPECT_EQ(orv::chatwin::demo_lines("whisper", "Hero", 100'000).size(), 14u);
  EXPECT_EQ(orv::chatwin::demo_lines("empty", "Hero", 100'000).size(), 22u);
  EXPECT_EQ(orv::chatwin::demo_lines("Talk", "Hero", 100).size(), 22u) << "exact words; early times clamp at 0";
  const auto m = orv::chatwin::parse_demo_mode("whisper+closed+all");
  EXPECT_EQ(m.word, "whisper");
  EXPECT_TRUE(m.closed && m.all);
  // The order of the suffixes matters: "+all" counts only at the very end, so here it stays part
  // of the word.
  EXPECT_EQ(orv::chatwin::parse_demo_mode("whisper+all+closed").word, "whisper+all");
}

TEST(Demo, PlaysOnceAfterEightSeconds) {
  orv::test::ScopedEnv env;
  env.set("ORV_CHAT_DEMO", "whisper+closed");
  Rig rig;
  rig.in_world();
  rig.at(3.0f);
  rig.run(orv::chatwin::play_demo_feed);
  EXPECT_TRUE(rig.win().lines.empty());
  // The limit is inclusive: exactly 8 s is enough.
  rig.at(8.0f);
  rig.run(orv::chatwin::play_demo_feed);
  EXPECT_EQ(rig.win().lines.size(), 14u);
  // The partner's thread ends up selected with nothing unread, even though "+closed" leaves the
  // window shut.
  EXPECT_EQ(rig.win().views[rig.win().current].partner, orv::chatwin::kDemoPartner);
  EXPECT_EQ(rig.win().views[rig.win().current].unread, 0u);
  EXPECT_FALSE(rig.w.resource<orv::ui::Panes>().is_open("chat_win"));
  rig.run(orv::chatwin::play_demo_feed);
  EXPECT_EQ(rig.win().lines.size(), 14u);
}

}  // namespace
