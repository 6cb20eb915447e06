#pragma once
// The freeze diagnostic: a click on the world (the world screen, off the interface) that changes
// nothing about the hero for 1.5 s is logged once with everything that could explain the stall,
// counted, and kept among the last five for telemetry and bug reports. This is the watch itself;
// FreezePlugin (freeze_plugin.hpp) feeds it from the world each frame.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::freeze {

// What the watch reads each frame.
struct FreezeInput {
  bool right_pressed = false;   // just pressed this frame
  bool left_pressed = false;
  bool touch_started = false;
  bool pointer_over_ui = false;
  std::optional<std::pair<int, int>> pointer;  // logical window position, rounded; none outside
  double now = 0.0;            // frame clock, seconds
  float frame_secs = 0.0f;     // this frame's duration
  // The hero's state that a click should change.
  std::uint32_t control_a = 0, control_b = 0;
  std::uint64_t action = 0;
  float animation_frame = 0.0f;
};

// The values of the diagnostic line, gathered when it is written.
struct FreezeFacts {
  bool focus = false, over_ui = false, typing = false, npc = false, menu = false, dead = false;
  std::uint64_t action = 0;
  float frame = 0.0f;
  bool acting = false, striking = false;
  std::string unechoed;        // "unechoed {} for {:.1} s, push hold {:.1} s, glide {:.1} s, sword moves {} for {:.1} s"
  std::string path, goal, target, hovered;  // engine debug forms
  float swing_cooldown = 0.0f, tokens = 0.0f;
  std::string awaiting;
  bool helper_on = false, helper_paused = false;
  bool in_world = false, warp_recent = false;
  float unanswered_secs = 0.0f;
  std::optional<double> quiet_secs;  // since the last packet; none when none was read
};

struct PendingClick {
  std::string text;
  double at = 0.0;
  std::uint32_t control_a = 0, control_b = 0;
  std::uint64_t action = 0;
  float animation_frame = 0.0f;
  float longest_frame = 0.0f;
};

struct FreezeWatch {
  std::optional<PendingClick> pending;
};

// One frame of the watch. Returns the click that did nothing for 1.5 s, once, when it is due;
// the caller then gathers the facts and calls report_freeze.
std::optional<PendingClick> freeze_step(FreezeWatch& watch, const FreezeInput& input);

// Builds, logs, counts and keeps the diagnostic; returns the logged line.
std::string report_freeze(const PendingClick& click, double now, const FreezeFacts& facts);

std::uint64_t freeze_count();
std::vector<std::string> recent_freezes();  // oldest first, at most 5

}  // namespace orv::freeze
