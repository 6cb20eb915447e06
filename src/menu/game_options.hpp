#pragma once
// The player's options that the shell's frame cap, 3D scaling, pad layout and wake lock follow.
// The options feature owns the resource; until its options file is read, start-up fills it from
// the switches alone.
#include "engine/core/app.hpp"
#include "menu/menu_options.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::menu {

struct GameOptions {
  std::uint8_t fps_cap = 60;      // frames per second, 0 = no cap
  std::uint8_t scale_3d = 100;    // 3D render resolution in per cent of the screen
  std::uint8_t pad_layout = 0;    // 0 "Tablet", 1 "Phone", 2 "Desktop"
  bool keep_awake = true;         // keep the computer from idling into sleep
  std::uint8_t names = 1;         // 1: player names always shown; 0: only while hovered
  // Least form of the options window's auto-attack switch: 1 lets a right click on a monster keep
  // the skill going on it; off until the options file says otherwise.
  std::uint8_t auto_attack_option = 0;
  std::uint8_t auto_mana_potion = 0;  // 1: a cast short of mana drinks a mana potion (least form)
  // Least form of "Whisper sound": 1 plays a sound on a whisper or a filter-word match.
  std::uint8_t whisper_sound = 1;
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

// The switches that set these options at start.
struct OptionSwitches {
  std::optional<std::string> fps_cap;     // ORV_FPS_CAP: an unsigned byte
  std::optional<std::string> scale;       // ORV_SCALE: an unsigned byte, clamped to 25..100
  std::optional<std::string> pad_layout;  // ORV_PAD_LAYOUT: "tablet", "phone" or "desktop"
  bool phone = false;                     // ORV_PHONE: phone defaults (30 fps, 75 %)
  bool test_run = false;                  // ORV_USER or ORV_OFFSCREEN: never keep the computer awake
  bool vanilla = false;                   // ORV_VANILLA: the original looks, no enhanced effects
};

OptionSwitches read_option_switches();
GameOptions options_from_switches(const OptionSwitches& switches);

// Inserts GameOptions from the switches unless the options feature has inserted it already, and
// likewise MenuOptions (enhanced looks on unless ORV_VANILLA is set), which the menu inserts from
// its options file once it exists.
void init_game_options(engine::App& app);

}  // namespace orv::menu
