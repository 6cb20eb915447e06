#pragma once
// Whether a canvas point lies on one of the menu's open panels: the world must not take a click
// that lands there. The windows' pointer filter, the sidebar and the touch controls ask it.
#include <cstdint>
#include <optional>

namespace orv::menu {

struct MenuOptions;

// The open panels as one word, a byte each: system menu, options window, Move window, bar's menu.
inline constexpr std::uint32_t kSystemMenuOpen = 1u << 0, kOptionsOpen = 1u << 8, kMoveOpen = 1u << 16,
                               kBarMenuOpen = 1u << 24;

struct PanelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// An enlargement of a panel: a point p goes to (p - origin) * factor + origin.
struct PanelZoom {
  bool enlarged = false;
  float origin_x = 0, origin_y = 0;
  float factor = 1;
};

// The enlargements of the options panel, the bar's menu and the Move window (the touch layouts'
// business; none on a computer).
struct PanelZooms {
  PanelZoom options, bar_menu, move;
};

// The options panel's area in canvas units: the phone form's as last drawn, else the computer
// form's. Process-wide: the touch controls ask it without the world.
PanelRect menu_panel_rect();
// The phone form's area as drawn (none: the computer form, or the window closed).
void set_phone_panel_rect(std::optional<PanelRect> rect);

// The word of the panels the menu has open now.
std::uint32_t open_menu_panels(const MenuOptions& menu);

// Bounds are inclusive; the system menu covers the whole screen.
bool pointer_over_panels(std::uint32_t flags, float x, float y, const PanelZooms& zooms = {}, bool phone = false);

}  // namespace orv::menu
