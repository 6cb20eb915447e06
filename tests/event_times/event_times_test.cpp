// The event-times window: the requests' brackets, the server's answers, the timetable when none
// comes, and the window's rows.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "event_times/event_times.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using orv::event_times::OpenState;
using orv::event_times::Slot;
using Kind = OpenState::Kind;

// The first argument is the level and the second the class. A level equal to a threshold does not
// exceed it: 130 stays in bracket 0 and 131 moves to 1. Brackets count from 0, so 6 is the
// seventh.
TEST(EventTimes, BracketsCountTheThresholdsTheLevelExceeds) {
  EXPECT_EQ(orv::event_times::court_bracket(130, 0), 0);
  EXPECT_EQ(orv::event_times::court_bracket(131, 0), 1);
  EXPECT_EQ(orv::event_times::court_bracket(111, 12), 1) << "base class 3 uses the first list";
  EXPECT_EQ(orv::event_times::keep_bracket(400, 0), 6);
}

TEST(EventTimes, TheTimetableGivesNowOrTheNextOpening) {
  // A whole number of days, hence midnight UTC, so what is added below reads directly as a time of
  // day.
  constexpr std::int64_t day = 20000 * 86400LL;
  EXPECT_EQ(orv::event_times::timetable_answer(1, day + 2 * 3600 + 30), (OpenState{Kind::Now, 0}));
  // At 02:01:00 the opening that still held at 02:00:30 is over. The answer is in minutes: from
  // 02:01 to 06:00 is 239.
  EXPECT_EQ(orv::event_times::timetable_answer(1, day + 2 * 3600 + 60), (OpenState{Kind::In, 239})) << "next at 06:00";
  // The search for the next opening has to run past midnight: 22:30 to 01:00 is 150 minutes.
  EXPECT_EQ(orv::event_times::timetable_answer(2, day + 22 * 3600 + 1800), (OpenState{Kind::In, 150})) << "tomorrow's 01:00";
  EXPECT_EQ(orv::event_times::timetable_answer(2, day + 21 * 3600 + 299), (OpenState{Kind::Now, 0})) << "five minutes open";
}

TEST(EventTimes, RowsTellTheTimeLeft) {
  EXPECT_EQ(orv::event_times::row_of(0, Slot{Slot::State::Asked, 0.0}, 1.0).status, "asking the server...");
  // A slot stores the moment of opening in seconds, not the time left, so the row is computed from
  // the clock passed last: 255 minutes remain, which is 4 h 15 min.
  EXPECT_EQ(orv::event_times::row_of(0, Slot{Slot::State::In, 100.0 + 255 * 60}, 100.0).status, "in 4 h 15 min");
  // Started minutes are rounded up: 59 min 1 s counts as 60 minutes and shows as 1 h 0 min. In the
  // same way 30 s below shows as 1 min and never as 0.
  EXPECT_EQ(orv::event_times::row_of(0, Slot{Slot::State::In, 100.0 + 59 * 60 + 1}, 100.0).status, "in 1 h 0 min");
  EXPECT_EQ(orv::event_times::row_of(0, Slot{Slot::State::In, 130.0}, 100.0).status, "in 1 min");
  EXPECT_EQ(orv::event_times::row_of(0, Slot{Slot::State::In, 90.0}, 100.0).status, "open now") << "its time has come";
  EXPECT_EQ(orv::event_times::row_of(2, Slot{Slot::State::NoSchedule, 0.0}, 0.0).status, "no schedule");
}

// A Playing screen with the event-times plugin and a session whose outgoing packets land in
// `sent`, so a test can press H, inspect the requests and feed in answers.
struct TimesRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  TimesRig() : Toolkit(false) {
    app.add_message<orv::net::NetEvent>();
    app.add_plugins(orv::event_times::EventTimesPlugin{});
    // Level 131 is just past the first court threshold and lies in the keep's third bracket, which
    // fixes the last byte of the requests expected below.
    world().init_resource<orv::canvas::Stats>().level = 131;
    world().insert_resource(test_support::recording_server(sent, session));
    go(orv::screen::Screen::Playing);
  }
  void press_h() { tap(engine::KeyCode::KeyH); }
  // Writes the bytes as if the server had sent them and runs one frame, so their effect can be
  // checked right after the call.
  void raw(std::vector<std::uint8_t> bytes) {
    world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}});
    frame();
  }
  const orv::event_times::Times& times() { return world().resource<orv::event_times::Times>(); }
};

TEST(EventTimes, HAsksTheServerAndTakesItsAnswers) {
  TimesRig t;
  t.press_h();
  // One request for each of the three slots: byte 3 is the event (1, 2 or 4) and byte 4 the hero's
  // bracket, counted from 0.
  EXPECT_EQ(test_support::drain(t.sent), (std::vector<orv::net::Packet>{{0xC1, 0x05, 0x91, 0x01, 0x01},
                                                                         {0xC1, 0x05, 0x91, 0x02, 0x02},
                                                                         {0xC1, 0x05, 0x91, 0x04, 0x01}}));
  EXPECT_TRUE(orv::event_times::answer_pending());
  t.raw({0xC1, 0x06, 0x91, 0x01, 0x00, 0x00});  // 6 bytes: not an answer here
  // The length and contents would fit, but the C3 header does not: an answer must be a C1 packet
  // of 7 bytes. Slot 0 is therefore still waiting.
  t.raw({0xC3, 0x07, 0x91, 0x01, 0x00, 0x00, 0x00});
  EXPECT_EQ(t.times().slots[0].state, Slot::State::Asked);
  t.raw({0xC1, 0x07, 0x91, 0x01, 0x00, 0x00, 0x00});
  t.raw({0xC1, 0x07, 0x91, 0x02, 0xFF, 0x00, 0x00});
  // For event 4 the value is spread over bytes 4 and 6, so both must be 0xFF; the byte between
  // them is no part of it.
  t.raw({0xC1, 0x07, 0x91, 0x04, 0xFF, 0x00, 0xFF});
  EXPECT_EQ(t.times().slots[0].state, Slot::State::Now);
  EXPECT_EQ(t.times().slots[1].state, Slot::State::NoSchedule) << "0xFF is Skarvane Keep's no schedule";
  EXPECT_EQ(t.times().slots[2].state, Slot::State::NoSchedule) << "0xFFFF is Zaldrin Castle's";
  EXPECT_FALSE(orv::event_times::answer_pending());
  const auto texts = t.pane_texts("event times");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "open now"), texts.end());
  // The same key closes the window again, and its nodes go with it.
  t.press_h();
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("event times"));
  EXPECT_TRUE(t.pane_nodes("event times").empty());
}

// A slot the server leaves unanswered for 3 s takes the timetable's answer and stops waiting.
TEST(EventTimes, ThreeSecondsWithoutAnAnswerFallBackOnTheTimetable) {
  TimesRig t;
  t.world().insert_resource(engine::TimeUpdateStrategy{0.0});  // the clock moves only as set here
  // The requests go out at 10.0 s, so the three seconds are over at 13.0: 12.9 must still wait and
  // 13.0 itself must not.
  t.world().init_resource<engine::Time>().elapsed_secs_f64 = 10.0;
  t.press_h();
  t.raw({0xC1, 0x07, 0x91, 0x02, 0x05, 0x00, 0x00});  // Skarvane Keep answers: in 5 min
  t.world().resource_mut<engine::Time>().elapsed_secs_f64 = 12.9;
  t.frame();
  EXPECT_EQ(t.times().slots[0].state, Slot::State::Asked);
  EXPECT_TRUE(orv::event_times::answer_pending());
  t.world().resource_mut<engine::Time>().elapsed_secs_f64 = 13.0;
  t.frame();
  // The timetable depends on the real time of day, which the test does not fix, so each of its
  // possible outcomes is accepted; what matters is that the slot has left Asked.
  for (std::size_t i : {0u, 2u}) {
    const Slot::State s = t.times().slots[i].state;
    EXPECT_TRUE(s == Slot::State::Now || s == Slot::State::In || s == Slot::State::NoSchedule) << i;
  }
  // Five minutes from the 10.0 s at which the answer came: 10 + 300, unaffected by the other slots
  // falling back.
  EXPECT_EQ(t.times().slots[1], (Slot{Slot::State::In, 10.0 + 300.0})) << "an answered slot keeps the server's answer";
  EXPECT_FALSE(orv::event_times::answer_pending());
}

// H does nothing while the chat line has the keyboard, while the game menu holds the keys (the
// flag the single-key commands share) or while the vault shows its expanded grid.
TEST(EventTimes, HStaysQuietWhileTheKeysAreHeldElsewhere) {
  // Each entry names a holder of the keyboard and sets just that one up, so a failure points at
  // one cause.
  const std::vector<std::pair<const char*, std::function<void(TimesRig&)>>> holds = {
      {"the chat line", [](TimesRig& t) { t.world().init_resource<orv::canvas::Typing>().chat_typing = true; }},
      {"the game menu", [](TimesRig& t) { t.world().init_resource<orv::menu::MenuOptions>().menu_open = true; }},
      {"the expanded vault",
       [](TimesRig& t) {
         orv::windows::SideWindow vault;
         vault.name = "vault";
         vault.parked = orv::windows::WindowGrid{};
         t.world().init_resource<orv::windows::Open>().side = vault;
       }},
  };
  for (const auto& [what, hold] : holds) {
    SCOPED_TRACE(what);
    // A fresh rig for each entry keeps one hold from hiding a missing check for the next.
    TimesRig t;
    hold(t);
    t.press_h();
    EXPECT_TRUE(test_support::drain(t.sent).empty());
    EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("event times"));
  }
  TimesRig t;
  // The menu's resource exists here but its flag is off, so it is the flag that must block H and
  // not the mere presence of the resource.
  t.world().init_resource<orv::menu::MenuOptions>().menu_open = false;
  t.press_h();
  EXPECT_EQ(test_support::drain(t.sent).size(), 3u) << "the menu closed: H asks";
}

}  // namespace
