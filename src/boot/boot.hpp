#pragma once
// The boot picture: a dark backdrop, the brand lettering and a thin gold bar, shown from the
// first presented frame. So that the window shows something at once, the plugin holds the
// engine's start-up stages (and all per-frame stages but First, PostUpdate and Last) back until
// the picture has stood 0.15 s and 5 frames with the interface pipeline ready, or 3 s at the
// latest; then it runs the held start-up work once, restores the normal frame, lets the bar run
// to its end while the renderer finishes its pipelines, and fades the picture away. The screen
// flow of Screen runs beneath it from the release on. Test runs without a boot picture (ORV_USER,
// or ORV_OFFSCREEN without ORV_BOOT) get a plain one, or none at all.
#include "engine/core/app.hpp"
#include "engine/text/font_store.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::boot {

// The lettering, under the high-resolution folder.
inline constexpr std::string_view kLettersFile = "Logo/tarn-letters.png";

// Which piece of the boot picture a node is; despawning the Backdrop removes them all.
enum class Part : std::uint8_t { Backdrop = 0, Letters = 1, Frame = 2, Fill = 3 };

// What the renderer reported so far.
struct Ready {
  bool drawn = false;  // the interface pipeline exists: the picture can be drawn
  bool built = false;  // no pipeline is still being compiled
};

// What the boot picture took from the engine and gives back at the release.
struct Held {
  std::vector<engine::ScheduleLabel> startup_stages;
  std::vector<engine::ScheduleLabel> frame_stages;
  std::optional<engine::text::HeldFont> font;
  std::optional<float> first_secs;  // the clock at the first counted frame
  std::uint32_t frames = 0;
};

// False under ORV_USER, and under ORV_OFFSCREEN without ORV_BOOT (presence counts, looked up
// on every call).
bool boot_screen_wanted();
// No boot picture at all: ORV_OFFSCREEN without ORV_BOOT.
bool boot_screen_skipped();

struct BootPlugin {
  void build(engine::App& app);
  void finish(engine::App& app);
};

// Whether the hold goes on after `frames` counted frames, `waited` seconds after the first one.
bool keep_holding(std::uint32_t frames, float waited, bool drawn);

// Main schedule, before the stage runner: counts the held frames and releases the start-up work.
void boot_release(engine::World& world);
// Update: the bar's progress and the two fades.
void boot_fade(engine::World& world);
// Last, after the renderer: keeps Ready in step with the pipeline cache (both true without a GPU).
void boot_pipelines_ready(engine::World& world);
// Every Fill node's width to `fraction` of its frame.
void set_boot_bar(engine::World& world, float fraction);

}  // namespace orv::boot
