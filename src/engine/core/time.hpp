#pragma once
// Clocks. `Time` is the game clock (each frame's delta capped at 0.25 s so a stall does not make
// the world jump); `RealTime` is unclamped; `FixedTime` drives FixedUpdate.
#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

class World;

struct Time {
  double delta_secs_f64 = 0.0;
  double elapsed_secs_f64 = 0.0;
  float delta_secs = 0.0f;
  float elapsed_secs = 0.0f;
  double max_delta_secs = 0.25;
};

struct RealTime {
  std::chrono::steady_clock::time_point startup = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> last_update;
  double delta_secs_f64 = 0.0;
  double elapsed_secs_f64 = 0.0;
};

struct FixedTime {
  double timestep_secs = 1.0 / 64.0;
  double accumulated_secs = 0.0;
  double elapsed_secs_f64 = 0.0;
};

// How the clocks advance: by the real time that passed, or by a fixed step per frame (test runs).
struct TimeUpdateStrategy {
  std::optional<double> manual_step_secs;
};

struct FrameCount {
  std::uint64_t count = 0;
};

enum class TimerMode : std::uint8_t { Once, Repeating };

struct Timer {
  double duration_secs = 0.0;
  TimerMode mode = TimerMode::Once;
  double elapsed_secs = 0.0;
  bool finished = false;
  std::uint32_t times_finished_this_tick = 0;
  bool paused = false;

  static Timer from_seconds(double secs, TimerMode mode) { return Timer{secs, mode}; }
  void tick(double delta_secs);
  bool just_finished() const { return times_finished_this_tick > 0; }
  double fraction() const;
  double remaining_secs() const;
  void reset();
};

// First-schedule systems: advance the clocks, then count the frame.
void time_system(World& world);
void frame_count_system(World& world);
// The RunFixedMainLoop system: runs FixedUpdate once per elapsed fixed step.
void run_fixed_main_loop(World& world);

}  // namespace engine
