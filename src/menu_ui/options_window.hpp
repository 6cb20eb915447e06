#pragma once
// The options window, computer form: a 190-unit window with the tabs Game, Display and Sound, each
// a list of toggles, value boxes and volume bars whose clicks the option actions apply.
#include "engine/core/world.hpp"
#include "menu_ui/phone_layout.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::menu_ui {

// Every value the window shows; a change redraws it.
struct OptionValues {
  bool open = false;
  std::uint8_t tab = 0;
  bool automatic_attack = true, drink_mana = true, names_always = true, wheel_zoom = true, keep_awake = true,
       usage_stats = true, enhanced_effects = true, whisper_sound = false;
  std::uint8_t mana_level = 0;
  std::uint8_t frame_rate = 60, resolution = 100;
  std::uint8_t master = 100, music = 0, effects = 0, area = 0;
  // The phone form's further values, and its layout (none: the computer form).
  bool tap_inspects = false;
  std::uint8_t pad_layout = 0, chat_split = 2, chat_upright = 2;
  bool layout_optimized = false;   // the compact window layout is in force
  bool phone_layout = false;       // the phone layout is in force
  bool tablet = false, phone_sized = false;
  std::optional<PhoneMenuLayout> phone;
  friend bool operator==(const OptionValues&, const OptionValues&) = default;
};
OptionValues option_values(engine::World& world);

struct OptionRow {
  enum class Kind : std::uint8_t { Toggle, Cycle, Volume } kind = Kind::Toggle;
  std::string label;
  std::uint8_t click = 0;
  bool on = false;          // a toggle
  std::string value;        // a cycle's value text
  std::uint8_t percent = 0; // a volume
};
// The rows of a tab (above 2: the last tab).
std::vector<OptionRow> option_rows(const OptionValues& v);

// Where a volume bar's track stands: its top by the slider's click (master, music, effects, area).
std::optional<float> volume_track_top(std::uint8_t click);
inline constexpr float kTrackX = 258.0f, kTrackWidth = 124.0f;

// Redraws the window when it opens, closes or a shown value changes.
void draw_options_window(engine::World& world);
// Leaving the world takes the window's nodes with it.
void forget_options_window(engine::World& world);

}  // namespace orv::menu_ui
