/*
 * Works out the growth factor from the window, stores it in Panes for the touch tests, then gives
 * each node of a growing pane a Zoom computed from the whole pane's rectangle, so that its nodes
 * scale together. When the factor is 1, or the pane does not qualify, an existing Zoom is removed,
 * which undoes the growth.
 */
#include "ui/phone_growth.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "touch_core/touch.hpp"
#include "ui/components.hpp"
#include "ui/log_target.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace orv::ui {
namespace {

std::optional<canvas::Virt> pane_rect(const Panes& panes, std::string_view pane, const std::optional<canvas::Virt>& msgbox) {
  // The message box is measured from its nodes, not from a list entry, and the 250-unit width
  // limit does not apply to it.
  if (pane == "msgbox") return msgbox;
  for (const PaneEntry& e : panes.entries) {
    if (e.name != pane || e.column != Column::Free || e.rect.width() > 250.0f) continue;
    if (e.name == "sidebar xp" || e.name == "sidebar target") continue;
    return e.rect;
  }
  return std::nullopt;
}

}  // namespace

void grow_for_phone(engine::World& world) {
  const std::optional<WindowMetrics> window = primary_window_metrics(world);
  const float g = window && small_touch(*window, placement_env()) ? kFingerScale : 1.0f;
  const Panes& panes_seen = world.init_resource<Panes>();
  if (panes_seen.finger_scale != g) world.resource_mut<Panes>().finger_scale = g;
  const Panes& panes = world.resource<Panes>();

  // The union of all message box nodes has to be complete before the second loop, which derives
  // one common zoom from it.
  std::optional<canvas::Virt> msgbox;
  for (auto [e, part, rect] : world.query<const Part, const canvas::Virt>()) {
    if (part.pane != "msgbox") continue;
    if (!msgbox) msgbox = rect;
    else msgbox = canvas::Virt{std::min(msgbox->x0, rect.x0), std::min(msgbox->y0, rect.y0), std::max(msgbox->x1, rect.x1),
                            std::max(msgbox->y1, rect.y1)};
  }

  auto commands = world.commands();
  std::set<std::string_view> logged;
  for (auto [e, part, rect, zoom] : world.query<const Part, const canvas::Virt, engine::Maybe<const canvas::Zoom>>()) {
    const std::optional<canvas::Virt> r = g > 1.0f ? pane_rect(panes, part.pane, msgbox) : std::nullopt;
    if (!r) {
      if (zoom) commands.entity(e).remove<canvas::Zoom>();
      continue;
    }
    const canvas::Zoom want = touch::finger_zoom(*r, g);
    // Nodes that already have the right zoom are left alone, so a steady state writes nothing.
    if (zoom && *zoom == want) continue;
    if (logged.insert(part.pane).second) ORV_LOG(info, kLog, "ui: {} grown {}x for a phone", part.pane, g);
    commands.entity(e).insert(want);
  }
}

}  // namespace orv::ui
