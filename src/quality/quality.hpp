#pragma once
// Frame cost: every per-frame stage runs its systems one after another on the main thread (the
// engine's only executor), the frame rate is capped by sleeping at the end of the frame, frames
// per second and each frame's work are measured (a summary every ten seconds), and in the world
// the 3D scene may render at a reduced resolution into an image that a Gamma node stretches over
// the window. Under the offscreen screen the image that stands in for the window follows the
// window's size.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/render/scene/material.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace orv::quality {

// Frames per second over the last measuring window of at least one second.
struct Fps {
  float value = 0.0f;
};
// Average work of a frame in milliseconds over the last ten-second window.
struct WorkMs {
  float value = 0.0f;
};

// The UI material that shows the 3D scene's image, opaque, with its colour as the direct
// rendering would show it.
struct Gamma {
  engine::Handle<engine::Image> image;
  static engine::MaterialShaders shaders();
  static engine::MaterialLayout layout();
  void prepare(engine::MaterialOutput& out) const;
};

struct QualityPlugin {
  void build(engine::App& app);
};

// ---- the frame cap

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

struct FrameCap {
  std::optional<Instant> deadline;
  Clock::duration work_total{};
  Clock::duration work_max{};
  std::optional<Instant> frame_start;   // when this frame's work began (after the last sleep)
  std::optional<Instant> window_start;  // the ten-second measuring window
  std::uint32_t count = 0;              // frames measured in the window
};

// The clock the cap reads and sleeps on (the steady clock and a thread sleep in the program).
struct CapClock {
  std::function<Instant()> now;
  std::function<void(Instant)> sleep_until;
};

// A finished ten-second window.
struct WorkSummary {
  double fps = 0.0;
  double average_ms = 0.0;
  double max_ms = 0.0;
};

// One over the cap, less a millisecond (never negative).
Clock::duration cap_period(std::uint8_t fps_cap);
// The end of a frame: measures its work, then sleeps to the deadline. Deadlines advance by whole
// periods so short frames do not shift the schedule; a frame that overran by more than a period
// starts a new schedule instead of catching up. Cap 0 sleeps never.
std::optional<WorkSummary> frame_cap_step(FrameCap& cap, std::uint8_t fps_cap, const CapClock& clock);

// ---- the systems

void fps_counter(engine::World& world);
void frame_cap(engine::World& world);
void scale_3d_view(engine::World& world);
void track_offscreen_screen(engine::World& world);

// The 3D target size for a screen and a percentage: rounded to nearest, at least 1.
std::pair<std::uint32_t, std::uint32_t> scaled_size(std::uint32_t width, std::uint32_t height, std::uint8_t percent);

}  // namespace orv::quality
