#pragma once
// The menu's options resource as other modules read it.

namespace orv::menu {

struct MenuOptions {
  bool enhanced_looks = true;  // off when the options file says 0 or ORV_VANILLA is set
  bool options_open = false;   // the options window is open
};

}  // namespace orv::menu
