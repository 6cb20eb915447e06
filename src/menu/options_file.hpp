#pragma once
// The player's persisted options and the one line of "options.txt" that holds them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::menu {

// Every option the file keeps. Tri-state bytes: 0 no, 1 yes, 2 not chosen (the layout decides).
struct StoredOptions {
  bool automatic_attack = true;
  std::uint8_t effects_volume = 0;  // per cent, like every volume
  std::uint8_t music_volume = 0;
  bool whisper_sound = false;
  bool enhanced_effects = true;
  bool wheel_zoom = true;
  bool tap_inspects = false;
  bool names_always = true;
  std::uint8_t master_volume = 100;
  std::uint8_t area_volume = 0;
  bool keep_awake = true;
  std::uint8_t frame_rate_cap = 60;  // 0: no cap
  std::uint8_t resolution_3d = 100;  // 25..100
  std::uint8_t chat_split = 2;
  std::uint8_t chat_upright = 2;
  std::uint8_t window_optimized = 2;
  bool drink_mana = true;
  std::uint8_t options_tab = 0;  // 0..2
  bool usage_stats = true;
  std::uint8_t pad_layout = 0;  // 0 Tablet, 1 Phone, 2 Desktop
  friend bool operator==(const StoredOptions&, const StoredOptions&) = default;
};

// The start-up switches that override the file.
struct OptionEnv {
  bool sound = false;          // ORV_SOUND
  bool test_run = false;       // ORV_USER or ORV_OFFSCREEN
  bool save_in_test = false;   // ORV_SAVE_OPTIONS: a test run that checks the file writes it anyway
  bool vanilla = false;        // ORV_VANILLA
  bool wheel_zoom = false;     // ORV_WHEEL_ZOOM
  bool tap_inspects = false;   // ORV_TAP_INSPECTS
  bool no_drink_mana = false;  // ORV_NO_DRINK_MANA
  bool phone = false;          // ORV_PHONE
  std::optional<std::string> stats;        // ORV_STATS
  std::optional<std::string> fps_cap;      // ORV_FPS_CAP
  std::optional<std::string> scale;        // ORV_SCALE
  std::optional<std::string> chat_layout;  // ORV_CHAT_LAYOUT
  std::optional<std::string> pad_layout;   // ORV_PAD_LAYOUT
};

OptionEnv read_option_env();

// An unsigned byte: decimal digits with an optional leading "+", at most 255.
std::optional<std::uint8_t> parse_u8(std::string_view text);

// ORV_PAD_LAYOUT's exact word, else the file's "padphone" / "paddesktop" token, else Tablet.
std::uint8_t pad_layout_choice(std::string_view text, const std::optional<std::string>& env_word);

struct ReadOptions {
  StoredOptions options;
  // Words of the file that mean nothing here (kept short: the file is the user's and may be
  // anything), for one log line.
  std::vector<std::string> unknown_words;
};

// The options from the file's text (empty when there is no file) with the switches applied.
ReadOptions read_options(std::string_view text, const OptionEnv& env);

// The file's line, ending in a line feed.
std::string format_options(const StoredOptions& options, bool phone);

}  // namespace orv::menu
