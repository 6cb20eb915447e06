#pragma once
// The bar's menu: the short list over the main bar's right end (the bar's Menu button and key U
// open it) with the system menu, help, guild, Move, map and, on a phone, command and party rows.
// On a short touch screen it grows from its bottom-right corner so a row is a finger wide, and the
// compact Move window grows with it; the enlargements go to the pointer test's record each frame.
#include "engine/core/world.hpp"
#include "menu/panel_hits.hpp"
#include "ui/canvas_placement.hpp"

namespace orv::menu_ui {

// Where the window puts the bar's menu, in logical pixels.
struct BarMenuPlace {
  bool touch = false;           // the touch layout is in force
  float usable_height = 0.0f;   // the window's usable logical height
  ui::CanvasPlacement fit;      // the main canvas: scale and origin
  float top_inset = 0.0f, side_shift = 0.0f;
  float bar_top = 0.0f;         // the logical y of the bottom bar's top edge
  float width = 0.0f;           // the window's logical width
  bool phone = false;           // ORV_PHONE: the taller seven-row menu
};
BarMenuPlace bar_menu_place(const ui::WindowMetrics& metrics, const ui::PlacementEnv& env);

// The bar's menu's enlargement: in force on a touch layout under 460 logical pixels, where a
// 20-unit row becomes 40 pixels unless the menu grown from its bottom would leave the room between
// the top inset and 8 pixels above the bar; its corner (640, 430) lands 14 pixels left of the
// window's edge and 8 above the bar.
menu::PanelZoom bar_menu_zoom(const BarMenuPlace& place);

// Each frame in the world: stores the enlargements for the pointer test and draws the menu when
// it is open and anything it shows changed.
void draw_bar_menu(engine::World& world);
// Leaving the world takes its nodes with it.
void forget_bar_menu(engine::World& world);

}  // namespace orv::menu_ui
