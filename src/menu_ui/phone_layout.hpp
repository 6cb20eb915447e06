#pragma once
// The geometry of the options window's phone form, in the window's logical pixels from the canvas
// origin: sized from the screen, taller rows and larger art on a tall screen.
#include "ui/canvas_placement.hpp"

#include <cstdint>

namespace orv::menu_ui {

struct PhoneMenuLayout {
  float x = 0, top = 0, width = 0, panel_height = 0, bottom_gap = 0;
  std::uint32_t rows_per_page = 6;
  float row_height = 58, header = 204;
  float art = 1.6f, close_scale = 1.9f, font = 18, tab_height = 44;
  float slider_width = 0;
  float inverse_scale = 1;  // logical pixels to canvas units
  bool tall = true;
  friend bool operator==(const PhoneMenuLayout&, const PhoneMenuLayout&) = default;
};

// The screen as the layout reads it, in logical pixels.
struct PhoneScreen {
  float width = 0, height = 0;  // the window's logical size
  ui::Margins insets;
  float usable_height = 0;
  float canvas_scale = 1;
  float origin_x = 0, origin_y = 0;  // where the canvas origin lies in the window
  bool tablet = false;  // ORV_PHONE and the smaller side 600 or more
};
// The panel is centred in the window, so its place from the canvas origin allows for the origin.
PhoneMenuLayout phone_options_layout(const PhoneScreen& screen);

// The track of the phone form's sliders: its left edge and width in logical pixels.
struct PhoneTrack {
  float x = 0, width = 0;
};
PhoneTrack phone_slider_track(const PhoneMenuLayout& layout);

}  // namespace orv::menu_ui
