// The stuck-action watchdog: a stopped frame, an action past its (capped) length, a zero speed,
// a held pose that is never touched, and the freeze test switch.
#include "combat/combat_systems.hpp"

#include <gtest/gtest.h>

namespace combat = orv::combat;

namespace {

// Runs the watchdog every 0.1 s from `from` to `until`, advancing the frame by `speed` per
// second; returns the time the frame was jumped to the last one, or nothing.
std::optional<float> run(combat::ActionClock& a, float until, std::optional<float> fake = std::nullopt) {
  combat::Watchdog w;
  orv::player::Player control;
  for (int step = 0; step * 0.1f <= until; ++step) {
    const float now = step * 0.1f;
    const float before = a.frame;
    combat::watch_stuck_action(w, a, now, fake, control);
    if (a.frame == static_cast<float>(a.keys) - 1.0f && before < a.frame) return now;
    a.frame = std::min(a.frame + a.speed * 0.1f, static_cast<float>(a.keys) - 1.0f);
  }
  return std::nullopt;
}

}  // namespace

TEST(StuckWatchdog, StoppedFrameIsClearedAfterASecond) {
  combat::ActionClock a{40, 7.5f, 0.0f, false, 9};  // a looping action of 10 keys counts 9
  const auto cleared = run(a, 3.0f);
  ASSERT_TRUE(cleared);
  EXPECT_GT(*cleared, 1.0f);
  EXPECT_LT(*cleared, 1.3f);
  EXPECT_FLOAT_EQ(a.frame, 8.0f);
}

TEST(StuckWatchdog, LongActionsAreCappedAtFourSecondsOthersPlayOut) {
  combat::ActionClock capped{38, 0.0f, 1.0f, false, 10};
  const auto cleared = run(capped, 12.0f);
  ASSERT_TRUE(cleared);
  EXPECT_GT(*cleared, 5.0f);
  EXPECT_LT(*cleared, 5.3f);

  combat::ActionClock plain{200, 0.0f, 1.0f, false, 10};
  EXPECT_FALSE(run(plain, 12.0f));
  EXPECT_FLOAT_EQ(plain.frame, 9.0f);  // played to its end by itself
}

TEST(StuckWatchdog, HeldPosesAreNeverClearedAndTheFreezeComesOnce) {
  combat::ActionClock held{1, 2.0f, 0.0f, true, 10};
  EXPECT_FALSE(run(held, 10.0f));

  combat::ActionClock frozen{200, 0.0f, 1.0f, false, 10};
  const auto cleared = run(frozen, 10.0f, 2.0f);
  // Frozen at 2 s; a speed of 0 more than a second into the action is cleared at once.
  ASSERT_TRUE(cleared);
  EXPECT_NEAR(*cleared, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(frozen.speed, 0.0f);
}
