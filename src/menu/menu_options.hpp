#pragma once
// The menu's options resource as other modules read it.
#include <cstdint>

namespace orv::menu {

struct MenuOptions {
  bool enhanced_looks = true;  // off when the options file says 0 or ORV_VANILLA is set
  bool options_open = false;   // the options window is open
  bool menu_open = false;      // the game menu is open (the bar's Menu button toggles it)
  bool raven_keys_blocked = false;  // least form: the menu's flag that stands the Shift+digit raven keys down
  // Least form of the options' wheel zoom: the mouse wheel zooms the hero camera. On until the
  // options file is read into it.
  bool wheel_zoom = true;
  // Least form of the menu's three other windows (the one key U toggles, a third one, the one key
  // M toggles) and its pending-input byte (255: the menu awaits no input), as the window keys and
  // Esc read them until the game menu is built.
  bool u_window = false;
  bool third_window = false;
  bool m_window = false;
  std::uint8_t pending_input = 255;
  // Least form of the options' window layout: 0 original, 1 optimized (two panels), 2 automatic.
  std::uint8_t window_layout = 2;
  // Least form of the options' phone chat settings: the split column (0 never, 1 always, 2 only
  // when the short side is 600 logical pixels or more) and whether the chat sheet of a small
  // landscape screen waits for the screen to turn upright.
  std::uint8_t chat_split = 2;
  bool chat_upright = true;
};

}  // namespace orv::menu
