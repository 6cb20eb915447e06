#pragma once
// The game menu's windows: the system menu (Esc, or the bar's menu) and the leaving countdown box
// that replaces it while the client leaves the world, the options window, the bar's menu and the
// Move window, with their clicks.
#include "engine/core/app.hpp"
#include "menu_ui/menu_click.hpp"

namespace orv::menu_ui {

// On a short touch screen the system menu and the countdown box grow so a row is 44 logical pixels,
// unless the 282-unit box would no longer fit; they stand on the usable height's middle line.
struct MenuGrowth {
  bool enlarged = false;
  float k = 1.0f;
  float centre_y = 241.0f;  // canvas units
  friend bool operator==(const MenuGrowth&, const MenuGrowth&) = default;
};
MenuGrowth menu_growth(bool touch, float usable_height, float canvas_scale, float top_inset);

void draw_system_menu(engine::World& world);
// Leaving the world takes the menu's nodes with it; the next entry draws afresh.
void clear_menu_windows(engine::World& world);

struct MenuUiPlugin {
  void build(engine::App& app);
};

}  // namespace orv::menu_ui
