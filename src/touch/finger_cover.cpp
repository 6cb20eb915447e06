/*
 * Decides what lies under a window point. cover_of gathers the docked edge, pane rectangles, menu
 * panels and placements into one Cover, and the point tests work from that snapshot, so a Cover
 * kept past a change of the windows answers for the old layout. Points arrive in window pixels and
 * are taken to canvas units before they meet the edge, panes and panels. over_open_window and
 * snap_target also walk the interface stack from its end, since they need the nodes themselves.
 */
#include "touch/finger_cover.hpp"

#include "engine/render/scene/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "menu/menu_options.hpp"
#include "menu/panel_hits.hpp"
#include "touch_core/snap.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::touch_play {
namespace {

// A scale of zero or below counts as 1, so a default placement cannot divide by zero. With x = 100
// and scale 2, window x 300 becomes canvas x 100.
glm::vec2 to_canvas(const ui::CanvasPlacement& fit, glm::vec2 p) {
  return (p - glm::vec2(fit.x, fit.y)) / (fit.scale > 0.0f ? fit.scale : 1.0f);
}

bool inside(const canvas::Virt& r, glm::vec2 c) { return c.x >= r.x0 && c.x <= r.x1 && c.y >= r.y0 && c.y <= r.y1; }

}  // namespace

Cover cover_of(engine::World& world) {
  Cover c;
  if (const auto metrics = ui::primary_window_metrics(world)) {
    const ui::PlacementEnv env = ui::placement_env();
    c.fit = ui::ui_canvas_fit(*metrics, env);
    c.phone = ui::place_for_phone(*metrics, env);
    // The touch layout places its keys without the windows and panes.
    c.first_key = chat::covered_rects(*metrics, env).top_right;
  }
  const auto* open = world.get_resource<windows::Open>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (open) c.docked_edge = windows::docked_windows_edge(*open);
  if (panes)
    for (const ui::PaneEntry& p : panes->entries) c.panes.push_back(ui::finger_rect(p, panes->finger_scale));
  // True once both resources exist, even with nothing open; until then hide_covered hides nothing,
  // not even under a side panel.
  c.windows_known = open && panes;
  if (const auto* menu = world.get_resource<menu::MenuOptions>()) c.panels = menu::open_menu_panels(*menu);
  return c;
}

bool finger_over_panels(std::uint32_t panels, const ui::CanvasPlacement& fit, glm::vec2 p) {
  if (!panels) return false;
  const glm::vec2 c = to_canvas(fit, p);
  return menu::pointer_over_panels(panels, c.x, c.y, ui::placement_env().phone_env);
}

bool finger_on_interface(const Cover& c, glm::vec2 p) {
  const glm::vec2 at = to_canvas(c.fit, p);
  if (at.y < ui::kBarTop && c.docked_edge && at.x >= *c.docked_edge) return true;
  // A pane takes the finger wherever it reaches, below the bar's row too.
  for (const canvas::Virt& r : c.panes)
    if (inside(r, at)) return true;
  return finger_over_panels(c.panels, c.fit, p);
}

bool point_covered(const Cover& c, glm::vec2 p) {
  const glm::vec2 at = to_canvas(c.fit, p);
  if (at.y < ui::kBarTop) {
    if (c.docked_edge && at.x >= *c.docked_edge) return true;
    for (const canvas::Virt& r : c.panes)
      if (inside(r, at)) return true;
  }
  return finger_over_panels(c.panels, c.fit, p);
}

bool button_hidden(const Cover& c, glm::vec2 centre, float radius) {
  if (point_covered(c, centre)) return true;
  // 24 steps of 15 degrees close the circle. At radius 40 neighbouring rim points stand about 10
  // px apart.
  for (int k = 0; k < 24; ++k) {
    const float a = glm::radians(15.0f * static_cast<float>(k));
    if (point_covered(c, centre + radius * glm::vec2(std::sin(a), std::cos(a)))) return true;
  }
  return false;
}

// The result marks just the spots this call hid: one hidden beforehand stays hidden and reports
// false. Centres are tested as they stand, so a spot moved afterwards needs a new test.
std::array<bool, touch::kButtons.size()> hide_covered(touch::ButtonSpots& spots, const Cover& c) {
  std::array<bool, touch::kButtons.size()> hid{};
  if (!c.windows_known) return hid;
  for (std::size_t i = 0; i < spots.size(); ++i)
    if (!spots[i].hidden && button_hidden(c, spots[i].centre, spots[i].radius)) spots[i].hidden = hid[i] = true;
  return hid;
}

void place_pick(touch::ButtonSpots& spots, const Cover& c, float s) {
  if (!c.docked_edge) return;
  touch::ButtonSpot& pick = spots[6];
  const float r = pick.radius;
  const float edge = *c.docked_edge * c.fit.scale + c.fit.x;
  if (edge - 4.0f >= pick.centre.x + r) return;
  const float x = edge - r - 10.0f * s;
  // Moving left needs 8 * s between the two rims. With s = 1, r = 30 and the edge at 700, x is 660
  // and the left rim 630, so the other button's right rim may reach 622 at most; otherwise the
  // spot goes above the key.
  if (x - r >= spots[10].centre.x + r + 8.0f * s) {
    pick.centre.x = x;
    return;
  }
  pick.centre = {(c.first_key.x0 + c.first_key.x1) / 2.0f, c.first_key.y0 - 8.0f * s - r};
}

bool finger_beside_map(const Cover& c, glm::vec2 p) {
  // The band follows the phone placement while point_covered uses the canvas one, so the row is
  // worked out separately. Phone y 20 and scale 1.5 put window y 320 at row 200.
  const float bar_y = (p.y - c.phone.y) / (c.phone.scale > 0.0f ? c.phone.scale : 1.0f);
  if (bar_y >= ui::kBarTop) return false;
  return !point_covered(c, p);
}

glm::vec2 bar_handle_centre(const ui::CanvasPlacement& phone, float width) {
  return {width * 0.5f, phone.scale * ui::kBarTop + phone.y - 10.0f};
}

bool bar_handle_covered(const Cover& c, float width) {
  const glm::vec2 centre = bar_handle_centre(c.phone, width);
  if (point_covered(c, centre)) return true;
  const glm::vec2 half{kBarHandleWidth * 0.5f, kBarHandleHeight * 0.5f};
  for (const glm::vec2 corner : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}})
    if (point_covered(c, centre + corner * half)) return true;
  return false;
}

bool over_open_window(const engine::World& world, glm::vec2 p) {
  const auto* stack = world.get_resource<engine::UiStack>();
  if (!stack) return false;
  for (auto it = stack->nodes.rbegin(); it != stack->nodes.rend(); ++it) {
    const engine::Entity e = *it;
    const auto* node = world.get<engine::ComputedNode>(e);
    if (!node) continue;
    if (const auto* seen = world.get<engine::InheritedVisibility>(e); seen && !seen->visible) continue;
    // Nodes are measured in physical pixels: an inverse factor of 0.5 takes p = (100, 50) to (200,
    // 100).
    const float scale = node->inverse_scale_factor > 0.0f ? 1.0f / node->inverse_scale_factor : 1.0f;
    if (!node->contains(p * scale)) continue;
    const auto* pickable = world.get<engine::Pickable>(e);
    if (pickable && !pickable->is_hoverable && !pickable->should_block_lower) continue;
    // Tested before the focus policy, so a button that also blocks still answers true.
    if (world.has<engine::Button>(e)) return true;
    const auto* policy = world.get<engine::FocusPolicy>(e);
    if (policy && *policy == engine::FocusPolicy::Block && (!pickable || pickable->should_block_lower)) return false;
  }
  return false;
}

std::optional<glm::vec2> snap_target(const engine::World& world, const Cover& c, glm::vec2 p) {
  const glm::vec2 at = to_canvas(c.fit, p);
  if (!(at.y < ui::kBarTop)) return std::nullopt;
  const bool on_pane = std::ranges::any_of(c.panes, [&](const canvas::Virt& r) { return inside(r, at); });
  const bool docked = c.docked_edge && at.x >= *c.docked_edge;
  // Exactly one of the two must hold: a point on neither is no window, and one on both is left
  // unsnapped.
  if (on_pane == docked) return std::nullopt;
  // Over a bag cell the finger acts where it lands; dock slots before kBagFirst can still snap.
  if (docked)
    if (const auto* open = world.get_resource<windows::Open>())
      if (const auto slot = windows::slot_at_point(windows::dock_slots(*open), at.x, at.y); slot && *slot >= windows::kBagFirst)
        return std::nullopt;
  const auto* stack = world.get_resource<engine::UiStack>();
  if (!stack || !(c.fit.scale > 0.0f)) return std::nullopt;
  std::vector<touch::SmallButton> buttons;
  std::vector<glm::vec2> centres;  // window px
  for (auto it = stack->nodes.rbegin(); it != stack->nodes.rend(); ++it) {
    const engine::Entity e = *it;
    const auto* node = world.get<engine::ComputedNode>(e);
    if (!node) continue;
    if (const auto* seen = world.get<engine::InheritedVisibility>(e); seen && !seen->visible) continue;
    const float isf = node->inverse_scale_factor > 0.0f ? node->inverse_scale_factor : 1.0f;
    // Buttons are gathered without asking whether they hold the finger, which may land just beside
    // one, and they do not end the walk even if they block.
    if (world.has<engine::Button>(e)) {
      const glm::vec2 centre = node->centre() * isf;
      // Physical size goes to window pixels, then canvas units: 40 at an inverse factor of 0.5 and
      // canvas scale 2 is 10.
      buttons.push_back({to_canvas(c.fit, centre), node->size * isf / c.fit.scale});
      centres.push_back(centre);
      continue;
    }
    // What lies under a blocking node the finger lands on is out of its reach.
    const auto* pickable = world.get<engine::Pickable>(e);
    const auto* policy = world.get<engine::FocusPolicy>(e);
    // An existing FocusPolicy decides alone, and Pickable counts only without one.
    const bool blocks = policy ? *policy == engine::FocusPolicy::Block : pickable && pickable->should_block_lower;
    if (blocks && node->contains(p / isf)) break;
  }
  const auto nearest = touch::nearest_small_button(buttons, at);
  if (!nearest) return std::nullopt;
  // Both lists grow together, so the index found among the canvas-unit buttons also picks the
  // window-pixel centre.
  return centres[*nearest];
}

}  // namespace orv::touch_play
