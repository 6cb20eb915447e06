#include "quality/quality.hpp"

#include "engine/core/app.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orv::quality;
using namespace std::chrono_literals;

// A clock that only moves when told to, or when slept on.
struct FakeClock {
  Instant t{};
  int sleeps = 0;
  CapClock clock() {
    return {[this] { return t; },
            [this](Instant until) {
              ++sleeps;
              t = std::max(t, until);
            }};
  }
};

double period_ms(std::uint8_t cap) { return std::chrono::duration<double, std::milli>(cap_period(cap)).count(); }

TEST(FrameCap, PeriodIsOneOverTheCapLessAMillisecond) {
  EXPECT_EQ(cap_period(0), Clock::duration::zero());
  EXPECT_NEAR(period_ms(60), 15.6667, 1e-3);
  EXPECT_NEAR(period_ms(1), 999.0, 1e-6);
  EXPECT_NEAR(period_ms(255), 1000.0 / 255 - 1, 1e-6);
}

TEST(FrameCap, FramesThatFitStartEveryPeriod) {
  FakeClock fake;
  const CapClock clock = fake.clock();
  FrameCap cap;
  const Clock::duration period = cap_period(60);
  frame_cap_step(cap, 60, clock);  // the schedule starts at 0
  const Instant start = fake.t;
  for (int k = 1; k <= 20; ++k) {
    fake.t += 5ms;  // this frame's work
    frame_cap_step(cap, 60, clock);
    EXPECT_EQ(fake.t, start + k * period) << "frame " << k;
    EXPECT_EQ(*cap.frame_start, fake.t);
  }
  EXPECT_EQ(fake.sleeps, 20);
}

TEST(FrameCap, OverrunsCatchUpWithinAPeriodAndRestartBeyondIt) {
  FakeClock fake;
  const CapClock clock = fake.clock();
  FrameCap cap;
  const Clock::duration p = cap_period(60);
  frame_cap_step(cap, 60, clock);
  const Instant start = fake.t;

  fake.t = start + p + p / 2;  // half a period late: no sleep, the next deadline stays on the grid
  frame_cap_step(cap, 60, clock);
  EXPECT_EQ(fake.sleeps, 0);
  EXPECT_EQ(*cap.deadline, start + 2 * p);

  fake.t = start + 5 * p;  // far behind: a new schedule from now, no burst of short frames
  frame_cap_step(cap, 60, clock);
  EXPECT_EQ(fake.sleeps, 0);
  EXPECT_EQ(*cap.deadline, start + 6 * p);
  fake.t += 1ms;
  frame_cap_step(cap, 60, clock);
  EXPECT_EQ(fake.t, start + 6 * p);
}

TEST(FrameCap, UncappedNeverSleepsAndSwitchingOnRestartsTheSchedule) {
  FakeClock fake;
  const CapClock clock = fake.clock();
  FrameCap cap;
  frame_cap_step(cap, 30, clock);
  fake.t += 1ms;
  frame_cap_step(cap, 0, clock);
  EXPECT_FALSE(cap.deadline);
  EXPECT_EQ(fake.sleeps, 0);
  fake.t += 1ms;
  frame_cap_step(cap, 0, clock);
  EXPECT_EQ(fake.sleeps, 0);
  fake.t += 1ms;
  frame_cap_step(cap, 30, clock);  // on again: no sleep now, the schedule starts here
  EXPECT_EQ(fake.sleeps, 0);
  EXPECT_EQ(*cap.deadline, fake.t + cap_period(30));
}

TEST(FrameCap, TenSecondWindowsSummariseTheWork) {
  FakeClock fake;
  const CapClock clock = fake.clock();
  FrameCap cap;
  std::vector<WorkSummary> summaries;
  frame_cap_step(cap, 0, clock);
  for (int k = 0; k < 1100; ++k) {
    fake.t += (k == 500 ? 30ms : 10ms);
    if (auto s = frame_cap_step(cap, 0, clock)) summaries.push_back(*s);
  }
  ASSERT_EQ(summaries.size(), 1u);
  // 997 frames of 10 ms and one of 30 ms fill the first ten seconds.
  EXPECT_NEAR(summaries[0].fps, 998 / 10.0, 1e-9);
  EXPECT_NEAR(summaries[0].average_ms, 10000.0 / 998, 1e-9);
  EXPECT_NEAR(summaries[0].max_ms, 30.0, 1e-9);
  EXPECT_EQ(cap.count, 1100u - 998u);  // the next window has begun
}

TEST(FrameRate, CountsFramesOverAtLeastOneSecond) {
  engine::App app;
  app.insert_resource(engine::TimeUpdateStrategy{0.1});
  app.init_resource<Fps>();
  app.add_systems(engine::Update, fps_counter);
  for (int i = 0; i < 9; ++i) app.update();
  EXPECT_EQ(app.world().resource<Fps>().value, 0.0f);
  app.update();  // ten frames of 0.1 s
  EXPECT_NEAR(app.world().resource<Fps>().value, 10.0f, 1e-3f);
}

TEST(ScaledSize, RoundsToNearestAndKeepsAtLeastOnePixel) {
  EXPECT_EQ(scaled_size(1920, 1080, 50), (std::pair<std::uint32_t, std::uint32_t>{960, 540}));
  EXPECT_EQ(scaled_size(1920, 1080, 0), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  EXPECT_EQ(scaled_size(1001, 3, 50), (std::pair<std::uint32_t, std::uint32_t>{501, 2}));  // halves away from zero
  EXPECT_EQ(scaled_size(800, 600, 99), (std::pair<std::uint32_t, std::uint32_t>{792, 594}));
}

}  // namespace
