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
};

}  // namespace orv::menu
