#pragma once
// The game menu's windows: the system menu (Esc, or the bar's Menu button) and the leaving
// countdown box that replaces it while the client leaves the world, the options window and the
// Move window, with their clicks.
#include "engine/core/app.hpp"
#include "menu_ui/menu_click.hpp"

namespace orv::menu_ui {

void draw_system_menu(engine::World& world);
// Leaving the world takes the menu's nodes with it; the next entry draws afresh.
void clear_menu_windows(engine::World& world);

struct MenuUiPlugin {
  void build(engine::App& app);
};

}  // namespace orv::menu_ui
