#include "ui/panel_pointer.hpp"

#include "canvas/stacking.hpp"
#include "ui/stacking.hpp"
#include "ui/window_env.hpp"

#include <vector>

namespace orv::ui {

std::optional<CanvasPoint> panel_under_pointer(const WindowMetrics& window, const PlacementEnv& env, const Panes& panes,
                                               const WindowStack* stack) {
  std::vector<CanvasRect> floating;
  for (const PaneEntry& e : panes.entries) {
    if (e.column != Column::Free) continue;
    const canvas::Virt r = finger_rect(e, panes.finger_scale);
    floating.push_back({r.x0, r.y0, r.x1, r.y1});
  }
  // A box or menu drawn over the windows without a pane covers them as a floating pane does: no
  // item under a question shows its tip or takes the pointer. (The boxes with a pane are tested
  // above, as they stand now.)
  if (stack)
    for (const StackedWindow& w : stack->order)
      if (w.layer == canvas::Layer::Boxes && !w.listed) floating.push_back({w.rect.x0, w.rect.y0, w.rect.x1, w.rect.y1});
  return pointer_off_panes(window, env, floating);
}

std::optional<CanvasPoint> panel_under_pointer(engine::World& world) {
  const std::optional<WindowMetrics> window = primary_window_metrics(world);
  const Panes* panes = world.get_resource<Panes>();
  if (!window) return std::nullopt;
  static const Panes kNoPanes;
  return panel_under_pointer(*window, placement_env(), panes ? *panes : kNoPanes, world.get_resource<WindowStack>());
}

}  // namespace orv::ui
