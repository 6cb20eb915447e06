// The freeze watch: a click that changes nothing for 1.5 s is reported once.
#include "freeze/freeze.hpp"

#include <gtest/gtest.h>

namespace orv::freeze {
namespace {

// Apart from the time and the left button, every frame is identical, so the watch sees no change
// unless a test makes one.
FreezeInput frame(double now, bool left = false) {
  FreezeInput in;
  in.now = now;
  in.left_pressed = left;
  in.frame_secs = 0.016f;
  in.pointer = std::pair{320, 200};
  return in;
}

TEST(Freeze, ClickThatChangesNothing) {
  FreezeWatch watch;
  EXPECT_FALSE(freeze_step(watch, frame(10.0, true)));
  ASSERT_TRUE(watch.pending);
  EXPECT_EQ(watch.pending->text, "click at (320, 200)");
  FreezeInput slow = frame(10.5);
  slow.frame_secs = 0.25f;
  EXPECT_FALSE(freeze_step(watch, slow));
  EXPECT_FALSE(freeze_step(watch, frame(11.4)));
  // 11.4 is 1.4 s after the click and still too early; 11.5 is exactly 1.5 s and due.
  auto due = freeze_step(watch, frame(11.5));
  ASSERT_TRUE(due);
  EXPECT_FALSE(watch.pending);
  EXPECT_FALSE(freeze_step(watch, frame(12.0)));  // reported once

  // The count is shared by the whole process, so the test compares it with its value just before.
  std::uint64_t before = freeze_count();
  std::string line = report_freeze(*due, 11.5, FreezeFacts{});
  EXPECT_EQ(freeze_count(), before + 1);
  EXPECT_EQ(line.rfind("freeze: a click at (320, 200) did nothing for 1.5 s: focus false,", 0), 0u) << line;
  // The 250 ms comes from the slow frame at 10.5, remembered while the click was pending.
  EXPECT_NE(line.find("quiet never, longest frame 250 ms"), std::string::npos) << line;
}

TEST(Freeze, ChangesAndOtherPresses) {
  FreezeWatch watch;
  freeze_step(watch, frame(0.0, true));
  FreezeInput walked = frame(0.2);
  walked.control_a = 1;  // the hero started walking
  EXPECT_FALSE(freeze_step(watch, walked));
  EXPECT_FALSE(watch.pending);

  FreezeInput over_ui = frame(1.0, true);
  over_ui.pointer_over_ui = true;
  freeze_step(watch, over_ui);
  EXPECT_FALSE(watch.pending);

  // With both buttons pressed in one frame, the right one names the click.
  FreezeInput both = frame(2.0, true);
  both.right_pressed = true;
  freeze_step(watch, both);
  ASSERT_TRUE(watch.pending);
  EXPECT_EQ(watch.pending->text.rfind("right click", 0), 0u);
  FreezeInput restarted = frame(2.1);
  restarted.animation_frame = -1.0f;  // the animation restarted
  freeze_step(watch, restarted);
  EXPECT_FALSE(watch.pending);
}

TEST(Freeze, KeepsTheLastFive) {
  PendingClick click{"click", 0.0};
  // Reports are made at 2.0 to 7.0 s. Six of them push out the first, along with any lines left by
  // other tests, and the newest stands last.
  for (int i = 0; i < 6; ++i) report_freeze(click, 2.0 + i, FreezeFacts{});
  auto recent = recent_freezes();
  ASSERT_EQ(recent.size(), 5u);
  EXPECT_EQ(recent.back().rfind("7.0 s: a click did nothing for 7", 0), 0u) << recent.back();
}

}  // namespace
}  // namespace orv::freeze
