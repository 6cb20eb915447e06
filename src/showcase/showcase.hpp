#pragma once
// The showcase: between start-up and the login front, one character at a time stands on the home
// map in random gear, turns, and attacks or casts, framed by a dark vignette. Its settings come
// from "loader.txt" in the game-data folder, re-read at most once a second.
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "showcase/look.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::showcase {

struct LoaderConfig {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spots{{205, 128}, {215, 160}, {181, 128}, {176, 112}};
  float zoom = 1300.0f;  // camera distance, 300..3000
  float rise = 160.0f;   // camera raised after aiming, 0..1500
  float lift = 160.0f;   // aim point moved beyond the figure
  std::array<float, 3> fade{44.0f, 29.0f, 40.0f};  // vignette radii (% of height), clear part (%)
  friend bool operator==(const LoaderConfig&, const LoaderConfig&) = default;
};

// The settings in a loader.txt text: "key value..." lines, "#" starts a comment; bad words are
// skipped, zoom, rise and the clear part clamped.
LoaderConfig parse_loader_config(std::string_view text);
// loader.txt of the game-data folder (the overlay's copy first), or the defaults when it cannot be
// read.
LoaderConfig read_loader_config();
// "zoom 1300 rise 160 lift 160 fade 44 29 40 spots 205,128 ..."
std::string describe(const LoaderConfig& config);

// The figure's weapon hiding (the right-hand item hides for a moment in a few casts).
struct WeaponHiding {
  std::uint32_t countdown = 0;  // effect-clock ticks
  bool held = false;
  bool hidden = false;
};

struct Showcase {
  std::vector<std::uint16_t> skills;
  LoaderConfig config;
  std::optional<float> end_at;
  std::optional<float> drag_x;
  std::string tip;
  std::optional<engine::Entity> figure;
  std::size_t idle_action = 0;
  float idle_speed = 0.0f;
  std::uint32_t spot_counter = 0;
  std::optional<engine::Entity> veil;
  float next_figure_at = 0.0f;
  float next_act_at = 0.0f;
  float act_ends_at = 0.0f;
  float yaw = 0.0f;
  float last_drag_at = 0.0f;
  std::uint32_t random_state = 1;
  std::uint32_t class_number = 0;
  std::uint32_t attack_counter = 0;
  float config_read_at = 0.0f;
  GearLook look;
  bool active = false;
  bool timed = false;
  bool arrow_pending = false;
  WeaponHiding weapon;
};

// Markers of the figure's model entity and of the vignette node.
struct Figure {};
struct Veil {};

// The wall clock as (seconds x 1e9 + nanoseconds) wrapped to 32 bits; 0 before 1970.
std::uint32_t wall_clock_seed();
// The 21 tips (eight desktop or touch ones, then the thirteen common ones).
std::vector<std::string_view> tips(bool phone);
std::string_view tip_for(std::uint32_t seed, bool phone);

// What holds the showcase on screen beyond its own clock.
struct Hold {
  bool switch_set = false;      // ORV_SHOWCASE
  bool downloading = false;     // the self-update downloads
  bool update_running = false;  // ... or runs, started this long ago:
  float update_age_secs = 0.0f;
};
bool held(const Hold& hold);
// The hold of this process: ORV_SHOWCASE, and the self-update while it downloads or has just started.
Hold current_hold();

// The state at build: active when held or timed.
Showcase initial_showcase(std::uint32_t seed, bool timed, const Hold& hold, LoaderConfig config, bool phone);

// Run conditions.
bool showcase_active(engine::World& world);
bool showcase_over(engine::World& world);
// Whether a running showcase is over (pure form of showcase_over).
bool over(const Showcase& showcase, bool is_held, float now);

}  // namespace orv::showcase
