// Which layout the settings window uses: in the two-panel window layout a wide panel over the
// right two columns, else the classic 190-unit column. The wide panel covers the inventory and
// the character window, so it gives way when either of them opens.
#include "engine/log/log.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "menu/menu_options.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <cmath>

namespace orv::helper_ui {
namespace {

constexpr const char* kWideLog = "orv_client::helper_ui::wide";

// Kept between calls through world.local. The two window flags hold what the previous pass saw, so
// an opening shows up as a change from false to true; logged makes the first pass report its
// layout even when nothing flipped.
struct WideMemory {
  bool inventory = false, character = false;
  bool logged = false;
};

}  // namespace

// Sizes the panel from its right edge inwards. With canvas_width 640, scale 1 and no offsets, q is
// floor(548 * 0.0625) = 34, h is 34 * 8 + 16 = 288, and the panel runs from 640 - 576 - 4 = 60 to
// 640. Wide canvases stop at q = 43, a 724-unit panel; narrow ones stop at q = 16, 292 units.
WidePlacement wide_panel_placement(float canvas_width, float scale, float canvas_x, float side_inset, float corner_inset) {
  const float d = std::round((side_inset - canvas_x) / std::max(scale, 0.01f));
  const float q = std::floor(std::min((canvas_width - d - 4.0f - 32.0f - 56.0f) * 0.0625f, 43.725f));
  const float h = std::max(q, 16.0f) * 8.0f + 16.0f;
  const float a = canvas_width - 2.0f * h - 4.0f, b = canvas_width;
  return {std::min(a, b), 0.0f, std::max(a, b), 429.0f, corner_inset};
}

void fit_wide_panel(engine::World& world) {
  const auto* open = world.get_resource<windows::Open>();
  const std::optional<ui::WindowMetrics> window = ui::primary_window_metrics(world);
  if (!open || !window) return;
  const float k = open->dock.right_edge;
  if (!(k > 0.0f)) return;
  WideMemory& memory = world.local<WideMemory>();
  const ui::PlacementEnv env = ui::placement_env();
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const bool compact = ui::small_screen_layout_on(menu ? menu->window_layout : 2, *window, env) != 0;
  // Holds a value exactly when compact is true, which is why the later reads through next sit
  // behind a test of compact.
  std::optional<WidePlacement> next;
  if (compact) {
    const ui::CanvasPlacement fit = ui::ui_canvas_fit(*window, env);
    next = wide_panel_placement(k, fit.scale, fit.x, env.safe.left, open->dock.corner_margin);
  }
  const std::optional<WidePlacement>& now = world.resource<Ui>().wide;
  const bool flipped = now.has_value() != compact;
  if (flipped || !memory.logged || (compact && *now != *next)) {
    if (flipped || !memory.logged) {
      memory.logged = true;
      if (compact) ORV_LOG(info, kWideLog, "helper_ui: the wide phone panel, x {} to {}", next->x0, next->x1);
      else ORV_LOG(info, kWideLog, "helper_ui: the window (original layout)");
    }
    world.resource_mut<Ui>().wide = next;
  }
  if (world.resource<ui::Panes>().is_open(kPane)) {
    ui::Panes panes = world.resource<ui::Panes>();
    if (panes.span_right(kPane, compact ? next->x1 - next->x0 : ui::kRightColumnWidth))
      world.resource_mut<ui::Panes>() = std::move(panes);
  }
  // Reacts to the opening, not to the open state: an inventory seen open on the previous pass does
  // not close the panel.
  const bool opened = (open->inventory_open && !memory.inventory) || (open->character_open && !memory.character);
  if (compact && opened && world.resource<ui::Panes>().is_open(kPane)) {
    close_settings_window(world);
    ORV_LOG(info, kWideLog, "helper_ui: the wide panel closes, the inventory or the character window takes its place");
  }
  // Updated in the classic layout too, otherwise a window opened there would count as newly opened
  // once the wide layout takes over.
  memory.inventory = open->inventory_open;
  memory.character = open->character_open;
}

}  // namespace orv::helper_ui
