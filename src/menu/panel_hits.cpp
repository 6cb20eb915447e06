/*
 * Answers whether a canvas point lies on an open menu panel, from areas and enlargements the
 * drawing code stores here. Setters and getters copy whole values under a lock, one for the phone
 * panel's area and one for the zooms, so a reader never sees half an update.
 */
#include "menu/panel_hits.hpp"

#include "menu/menu_options.hpp"

#include <algorithm>
#include <mutex>

namespace orv::menu {
namespace {

std::mutex g_phone_mutex;
std::optional<PanelRect> g_phone_panel;
std::mutex g_zoom_mutex;
PanelZooms g_zooms;

PanelRect through(const PanelZoom& zoom, PanelRect r) {
  if (!zoom.enlarged) return r;
  const auto map = [&](float v, float origin) { return (v - origin) * zoom.factor + origin; };
  const float ax = map(r.x0, zoom.origin_x), bx = map(r.x1, zoom.origin_x);
  const float ay = map(r.y0, zoom.origin_y), by = map(r.y1, zoom.origin_y);
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

bool inside(const PanelRect& r, float x, float y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

}  // namespace

PanelRect menu_panel_rect() {
  std::lock_guard lock(g_phone_mutex);
  return g_phone_panel.value_or(PanelRect{225, 5, 415, 303});
}

void set_phone_panel_rect(std::optional<PanelRect> rect) {
  std::lock_guard lock(g_phone_mutex);
  g_phone_panel = rect;
}

std::uint32_t open_menu_panels(const MenuOptions& menu) {
  return (menu.menu_open ? kSystemMenuOpen : 0u) | (menu.options_open ? kOptionsOpen : 0u) | (menu.move_open ? kMoveOpen : 0u) |
         (menu.bar_menu_open ? kBarMenuOpen : 0u);
}

PanelZooms panel_zooms() {
  std::lock_guard lock(g_zoom_mutex);
  return g_zooms;
}

void set_panel_zooms(const PanelZooms& zooms) {
  std::lock_guard lock(g_zoom_mutex);
  g_zooms = zooms;
}

bool pointer_over_panels(std::uint32_t flags, float x, float y, bool phone) {
  // Needs no coordinates, so it is settled before any lock is taken.
  if (flags & kSystemMenuOpen) return true;
  // One copy serves all the tests below, so they agree on the same drawing.
  const PanelZooms zooms = panel_zooms();
  if ((flags & kOptionsOpen) && inside(through(zooms.options, menu_panel_rect()), x, y)) return true;
  // The compact Move window is shorter; on a short touch screen it is drawn enlarged.
  if ((flags & kMoveOpen) && inside(through(zooms.move, {1, 1, 231, zooms.move_compact ? 342.6f : 428.0f}), x, y))
    return true;
  if ((flags & kBarMenuOpen) && inside(through(zooms.bar_menu, {528, phone ? 264.0f : 304.0f, 640, 430}), x, y))
    return true;
  return false;
}

}  // namespace orv::menu
