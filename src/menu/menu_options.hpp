#pragma once
// The menu's options resource as other modules read it.
#include <cstdint>

namespace orv::menu {

struct MenuOptions {
  bool enhanced_looks = true;  // off when the options file says 0 or ORV_VANILLA is set
  bool options_open = false;   // the options window is open
  bool menu_open = false;      // the system menu is open (Esc, or the bar's menu)
  // While set, the Shift+digit raven keys stand down. It starts cleared, is not kept in the
  // options file, and no menu state sets it yet: the pet input reads it.
  bool raven_keys_blocked = false;
  // The options' wheel zoom: the mouse wheel zooms the hero camera.
  bool wheel_zoom = true;
  // The menu's other windows as Esc closes them after the system menu: the bar's menu (the bar's
  // Menu button and key U toggle it), the options window, and the Move window (key M, or the
  // bar's menu); the pending-input byte (255: the menu awaits no input).
  bool bar_menu_open = false;
  bool move_open = false;
  std::uint8_t pending_input = 255;
  std::uint64_t move_scroll = 0;   // the Move list's first visible row (kept while it is closed)
  bool move_compact = false;       // the Move window's 11-row form (touch controls, short screens)
  bool report_requested = false;   // the system menu's "Report a problem" was chosen
  bool news_requested = false;     // the system menu's "News" was chosen
  // The options' window layout: 0 original, 1 optimized (two panels), 2 automatic.
  std::uint8_t window_layout = 2;
  // The options' phone chat settings: the split column (0 never, 1 always, 2 only
  // when the short side is 600 logical pixels or more) and whether the chat sheet of a small
  // landscape screen waits for the screen to turn upright.
  std::uint8_t chat_split = 2;
  bool chat_upright = true;
  // The touch layout's position box stands in for the Move list's key (written by the touch
  // controls); the menu asks the touch layout for the pads of the pointed item's two choices.
  bool position_box_shown = false;
  bool choice_pads_wanted = false;
};

}  // namespace orv::menu
