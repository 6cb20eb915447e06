#pragma once
// The player's options that the shell's frame cap, 3D scaling, pad layout and wake lock follow.
// MenuPlugin fills it from "options.txt" and the start-up switches.
#include <cstdint>

namespace orv::menu {

struct GameOptions {
  std::uint8_t fps_cap = 60;      // frames per second, 0 = no cap
  std::uint8_t scale_3d = 100;    // 3D render resolution in per cent of the screen
  std::uint8_t pad_layout = 0;    // 0 "Tablet", 1 "Phone", 2 "Desktop"
  bool keep_awake = true;         // keep the computer from idling into sleep
  std::uint8_t names = 1;         // 1: player names always shown; 0: only while hovered
  // Automatic attack: 1 lets a right click on a monster keep the skill going on it (the options
  // window, the options file and the server's key configuration set it).
  std::uint8_t auto_attack_option = 0;
  std::uint8_t auto_mana_potion = 0;  // 1: a cast short of mana drinks a mana potion
  // "Whisper sound": 1 plays a sound on a whisper or a filter-word match.
  std::uint8_t whisper_sound = 1;
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

}  // namespace orv::menu
