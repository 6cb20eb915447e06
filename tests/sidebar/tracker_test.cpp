// The hunting tracker's counting: experience and kills, fight stretches, per-second buckets and
// the damage and hourly rates, fed through the accounting system and its resets.
#include "sidebar_rig.hpp"

#include "engine/ui/interaction.hpp"
#include "hud/hud_types.hpp"
#include "net/events.hpp"
#include "sidebar/tracker.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::sidebar;

TEST(HuntingTracker, TwoQuickHitsMakeOneSecondOfDamage) {
  Tracker t;
  reset_tracker(t, 100.0);
  note_hit(t, 100, 200.0);
  note_hit(t, 50, 200.2);
  EXPECT_EQ(dps_now(t, 200.2), 150u);
  EXPECT_EQ(dps_average(t, 200.2), 150u);
  EXPECT_EQ(t.damage, 150u);
}

TEST(HuntingTracker, AGapOfMoreThanFiveSecondsClosesTheStretch) {
  Tracker t;
  reset_tracker(t, 0.0);
  note_hit(t, 10, 10.0);
  note_hit(t, 10, 12.0);
  note_hit(t, 10, 17.0);  // exactly 5 s: the same stretch
  EXPECT_EQ(t.fought, 0.0);
  EXPECT_EQ(t.fight_start, 10.0);
  note_hit(t, 10, 23.5);  // 6.5 s: the stretch 10..18 is credited
  EXPECT_DOUBLE_EQ(t.fought, 8.0);
  EXPECT_EQ(t.fight_start, 23.5);
  // 40 damage over 8 s plus the new stretch's minimum of 1 s.
  EXPECT_EQ(dps_average(t, 23.5), 4u);
  // A lone hit long ago is credited at least a second.
  Tracker u;
  note_hit(u, 5, 1.0);
  note_hit(u, 5, 1.0 + 30.0);
  EXPECT_DOUBLE_EQ(u.fought, 1.0);
}

TEST(HuntingTracker, DpsNowCountsWholeSecondsOfTheLastTen) {
  Tracker t;
  reset_tracker(t, 0.0);
  for (int s = 100; s <= 112; ++s) note_hit(t, 10, s + 0.5);
  // end = 112.5, begin = 102.5: seconds 103..112 count, 102 (holding begin) does not.
  EXPECT_EQ(dps_now(t, 112.5), 10u);  // 100 / 10
  // Half a second after the last hit the window keeps ending at last + 1.
  EXPECT_EQ(dps_now(t, 200.0), 9u);  // 104..112 over 10 s
}

TEST(HuntingTracker, ABucketSixteenSecondsLaterIsReplaced) {
  Tracker t;
  note_hit(t, 70, 3.2);
  note_hit(t, 30, 3.7);
  EXPECT_EQ(t.secs[3], (DamageSecond{3, 100}));
  note_hit(t, 5, 19.1);
  EXPECT_EQ(t.secs[3], (DamageSecond{19, 5}));
}

TEST(HuntingTracker, RatesWaitForHitsAndForAMinute) {
  Tracker t;
  reset_tracker(t, 50.0);
  EXPECT_FALSE(note_experience(t, 0));
  EXPECT_EQ(t.kills, 0u);
  EXPECT_TRUE(note_experience(t, 300));
  t.pelk = 1000;
  EXPECT_EQ(dps_now(t, 60.0), std::nullopt);
  EXPECT_EQ(dps_average(t, 60.0), std::nullopt);
  EXPECT_EQ(session_secs(t, 109.9), 59u);
  EXPECT_EQ(exp_per_hour(t, 59), 0u);
  EXPECT_EQ(pelk_per_hour(t, 59), std::nullopt);
  EXPECT_EQ(exp_per_hour(t, 120), 9000u);
  EXPECT_EQ(pelk_per_hour(t, 120), 30000u);
  EXPECT_EQ(session_secs(t, 10.0), 0u) << "a clock before the start";
  EXPECT_EQ(saturating_round(-3.0), 0u);
  EXPECT_EQ(saturating_round(2.5), 3u);
  EXPECT_EQ(saturating_round(1e30), UINT64_MAX);
}

TEST(HuntingTracker, CountsTheSessionsEventsAndStartsAfreshOnEnteringAndOnReset) {
  sidebar_rig::Rig rig;
  auto& w = rig.w();
  w.write(orv::net::NetEvent{orv::net::ExpGained{120}});
  w.write(orv::net::NetEvent{orv::net::ExpGained{0}});
  w.write(orv::net::NetEvent{orv::net::Hit{std::uint16_t{77}, 40, 0, 0}});
  w.write(orv::net::NetEvent{orv::net::Hit{std::nullopt, 999, 0, 0}});  // the hero was hit
  w.write(orv::hud::Looted{250});
  rig.frame();
  const Tracker& t = w.resource<Tracker>();
  EXPECT_EQ(t.gained, 120u);
  EXPECT_EQ(t.kills, 1u);
  EXPECT_EQ(t.damage, 40u);
  EXPECT_EQ(t.pelk, 250u);

  const engine::Entity reset = w.spawn(engine::Interaction::None, ResetButton{});
  rig.frame();
  w.set_if_neq(reset, engine::Interaction::Pressed);
  rig.frame();
  EXPECT_EQ(w.resource<Tracker>().damage, 0u);
  EXPECT_EQ(w.resource<Tracker>().start, w.resource<engine::Time>().elapsed_secs_f64);

  w.write(orv::net::NetEvent{orv::net::ExpGained{5}});
  rig.frame();
  rig.leave_world();
  rig.enter_world();
  EXPECT_EQ(w.resource<Tracker>().gained, 0u);
}

}  // namespace
