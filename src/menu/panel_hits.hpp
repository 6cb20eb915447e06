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
  friend bool operator==(const PanelZoom&, const PanelZoom&) = default;
};

// The enlargements of the options panel, the bar's menu and the Move window (the touch layouts'
// business; none on a computer), and whether the Move window has its compact (11-row) form.
// The options panel's phone area is kept in canvas units already (set_phone_panel_rect), so its
// entry stays unenlarged.
struct PanelZooms {
  PanelZoom options, bar_menu, move;
  bool move_compact = false;
  friend bool operator==(const PanelZooms&, const PanelZooms&) = default;
};

// The options panel's area in canvas units: the phone form's as last drawn, else the computer
// form's. Process-wide: the touch controls ask it without the world.
PanelRect menu_panel_rect();
// The phone form's area as drawn (none: the computer form, or the window closed).
void set_phone_panel_rect(std::optional<PanelRect> rect);

// The word of the panels the menu has open now.
std::uint32_t open_menu_panels(const MenuOptions& menu);

// The panels as the menu last drew them: written by the menu's drawing every frame, read by the
// hit test (the pointer filter, the sidebar and the touch controls, from any system). Each is a
// copy under its own lock; nothing is enlarged until the first drawing.
PanelZooms panel_zooms();
void set_panel_zooms(const PanelZooms& zooms);

// Bounds are inclusive; the system menu covers the whole screen. `phone`: ORV_PHONE is set (the
// bar's menu then reaches higher); every caller passes it (`ui::placement_env().phone_env`).
bool pointer_over_panels(std::uint32_t flags, float x, float y, bool phone);

}  // namespace orv::menu
