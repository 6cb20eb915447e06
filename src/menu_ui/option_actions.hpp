#pragma once
// What a click on a menu button does: the option toggles and cycles, the quality presets, the
// mana potion choice, the pages opened in the browser, the panes of the bar's menu, the start of a
// leave and the warp from the Move list; the press and hover looks of the buttons; ORV_OPEN.
#include "engine/core/world.hpp"
#include "menu_ui/menu_click.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::menu_ui {

struct QualityPreset {
  std::uint8_t frame_rate = 60;
  std::uint8_t resolution = 100;
  bool enhanced = true;
};
// Preset n modulo 3: Saver, Balanced, Best (120 fps only where the phone layout is in force).
QualityPreset quality_preset(std::uint8_t n, bool phone_layout);
std::string_view quality_key(std::uint8_t n);
// The preset the values match, if any.
std::optional<std::uint8_t> matching_preset(std::uint8_t frame_rate, std::uint8_t resolution, bool enhanced,
                                            bool phone_layout);

// 30 -> 60 -> 120 (30 on a phone) -> 30; anything else -> 30.
std::uint8_t next_frame_rate(std::uint8_t cap, bool phone);
// 100 -> 50 -> 75 -> 100; anything else -> 100.
std::uint8_t next_resolution(std::uint8_t percent);

struct ManaChoice {
  bool on = false;
  std::uint8_t level = 0;  // tenths of the mana
};
// The auto mana potion row's cycle: off -> 10 %, then 20, 30, 50, 70 %, then off (level kept).
ManaChoice next_mana_choice(ManaChoice now);
// "Off"; "Spells" at level 0; else the level in per cent ("30%").
std::string mana_choice_text(bool on, std::uint8_t level);

// The three sound volumes go off together when any is on, else on at 50.
struct SoundVolumes {
  std::uint8_t effects = 0, music = 0, area = 0;
  friend bool operator==(const SoundVolumes&, const SoundVolumes&) = default;
};
SoundVolumes music_and_sounds_switch(SoundVolumes now);

// Acts on every menu button pressed this frame and sets the buttons' frames.
void menu_clicks(engine::World& world);
// Yellow labels (a Move row: a yellow backdrop) while a button is hovered or pressed.
void hover_menu_buttons(engine::World& world);
// ORV_OPEN: a comma-separated list; the item "options" opens the options window.
void open_from_env(engine::World& world);

}  // namespace orv::menu_ui
