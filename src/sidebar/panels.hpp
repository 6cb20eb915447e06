#pragma once
// The contents of the sidebar's two panes: the Hunting Tracker (the hero, the session's figures,
// the way to the next level, a reset button) and Target Info (the monster in view, its level and
// health), and which monster Target Info shows.
#include "engine/core/world.hpp"
#include "sidebar/tracker.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orv::sidebar {

// The server object id of the monster Target Info shows.
struct Aim {
  std::optional<std::uint16_t> id;
};

struct XpView {
  std::string name;
  std::uint16_t level = 0;
  std::uint64_t secs = 0;
  Tracker t;
  std::uint64_t exp = 0;
  std::optional<std::uint64_t> dps_now, dps_average;
  friend bool operator==(const XpView&, const XpView&) = default;
};
struct TargetView {
  std::string name;
  std::optional<std::uint16_t> level;
  std::optional<std::uint8_t> share;  // 0..250
  std::optional<std::uint32_t> max_life;
  friend bool operator==(const TargetView&, const TargetView&) = default;
};
// What one panel shows; compared with the last drawn one to decide on a redraw.
using PanelView = std::variant<XpView, std::optional<TargetView>>;
std::string debug_text(const PanelView& view);

// Each panel's last drawn view; forgotten when its pane closes or the world is left.
struct PanelMemory {
  std::optional<PanelView> drawn[2];
};

// 1234567 gives "1,234,567".
std::string with_thousands(std::uint64_t n);
// "0:05:09".
std::string session_text(std::uint64_t secs);

// The way to the next level from level K (1..399) at the hero's experience.
struct LevelProgress {
  std::uint64_t needed = 0;
  float fraction = 0.0f;
};
LevelProgress level_progress(std::uint16_t level, std::uint64_t experience);
std::string meter_percent_text(float fraction);  // "45.3 %"
// "~ 12 m", "~ 1 h 05 m", "~ 2 d 03 h"; "-" without a positive rate.
std::string time_to_level_text(std::uint64_t needed, std::uint64_t exp_per_hour);
// "~ 1,234"; "-" before the first kill.
std::string kills_to_level_text(std::uint64_t needed, std::uint32_t kills, std::uint64_t gained);
// Target Info's figures from a health share (none: full).
std::uint32_t share_percent(std::optional<std::uint8_t> share);
std::uint32_t share_life(std::optional<std::uint8_t> share, std::uint32_t max_life);

// Systems (every frame in the world).
void choose_target(engine::World& world);
void draw_panels(engine::World& world);

}  // namespace orv::sidebar
