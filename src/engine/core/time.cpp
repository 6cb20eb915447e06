/*
 * Advances the clocks and splits game time into fixed steps. time_system measures the frame's
 * delta, stores it in RealTime and, capped, in Time; run_fixed_main_loop adds Time's delta to an
 * accumulator and runs FixedUpdate while a whole step fits, so within a frame it belongs after
 * time_system. Timer keeps no clock of its own and moves only by the delta passed to tick().
 */
#include "engine/core/time.hpp"

#include "engine/core/schedule.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Timer::tick(double delta_secs) {
  // Cleared before the early returns, so a paused or finished timer stops reporting
  // just_finished().
  times_finished_this_tick = 0;
  if (paused) return;
  if (mode == TimerMode::Once && finished) return;
  elapsed_secs += delta_secs;
  if (elapsed_secs < duration_secs) return;
  finished = true;
  if (mode == TimerMode::Repeating) {
    if (duration_secs <= 0.0) {
      times_finished_this_tick = 1;
      elapsed_secs = 0.0;
      return;
    }
    // With a duration of 0.5 and 1.25 elapsed this counts 2 finishes and carries 0.25 over.
    times_finished_this_tick = static_cast<std::uint32_t>(elapsed_secs / duration_secs);
    elapsed_secs = std::fmod(elapsed_secs, duration_secs);
  } else {
    times_finished_this_tick = 1;
    elapsed_secs = duration_secs;
  }
}

double Timer::fraction() const {
  if (duration_secs <= 0.0) return 1.0;
  return std::clamp(elapsed_secs / duration_secs, 0.0, 1.0);
}

double Timer::remaining_secs() const { return std::max(0.0, duration_secs - elapsed_secs); }

void Timer::reset() {
  elapsed_secs = 0.0;
  finished = false;
  times_finished_this_tick = 0;
}

void time_system(World& world) {
  auto now = std::chrono::steady_clock::now();
  RealTime& real = world.init_resource<RealTime>();
  const TimeUpdateStrategy* strategy = world.get_resource<TimeUpdateStrategy>();
  double delta = 0.0;
  if (strategy && strategy->manual_step_secs) {
    delta = *strategy->manual_step_secs;
  } else if (real.last_update) {
    // The very first run has no last_update, so its delta stays 0.
    delta = std::chrono::duration<double>(now - *real.last_update).count();
  }
  real.last_update = now;
  real.delta_secs_f64 = delta;
  real.elapsed_secs_f64 += delta;

  Time& time = world.init_resource<Time>();
  double game_delta = std::min(delta, time.max_delta_secs);
  if (strategy && strategy->manual_step_secs) game_delta = delta;  // a fixed step is never capped
  time.delta_secs_f64 = game_delta;
  time.delta_secs = static_cast<float>(game_delta);
  time.elapsed_secs_f64 += game_delta;
  time.elapsed_secs = static_cast<float>(time.elapsed_secs_f64);
}

void frame_count_system(World& world) { ++world.init_resource<FrameCount>().count; }

void run_fixed_main_loop(World& world) {
  FixedTime& fixed = world.init_resource<FixedTime>();
  const Time* time = world.get_resource<Time>();
  fixed.accumulated_secs += time ? time->delta_secs_f64 : 0.0;
  if (fixed.timestep_secs <= 0.0 || !world.schedules().find(FixedUpdate)) {
    // Dropped rather than saved up, or a FixedUpdate added later would start with a backlog of
    // steps.
    fixed.accumulated_secs = 0.0;
    return;
  }
  // During FixedUpdate, Time shows the fixed clock.
  Time saved = time ? *time : Time{};
  // With steps of 0.25 and 0.6 accumulated, the body runs twice and 0.1 waits for the next frame.
  while (fixed.accumulated_secs >= fixed.timestep_secs) {
    fixed.accumulated_secs -= fixed.timestep_secs;
    fixed.elapsed_secs_f64 += fixed.timestep_secs;
    Time& t = world.init_resource<Time>();
    t.delta_secs_f64 = fixed.timestep_secs;
    t.delta_secs = static_cast<float>(fixed.timestep_secs);
    t.elapsed_secs_f64 = fixed.elapsed_secs_f64;
    t.elapsed_secs = static_cast<float>(fixed.elapsed_secs_f64);
    world.run_schedule(FixedUpdate);
  }
  // Puts the frame's clock back for whatever runs after this.
  world.insert_resource(saved);
}

}  // namespace engine
