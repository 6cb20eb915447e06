#include "windows/items/item_placement.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "canvas/on_top.hpp"
#include "engine/core/visibility.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/stacking.hpp"
#include "ui/window_env.hpp"
#include "windows/items/item_views.hpp"
#include "windows/items/model_fit.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace orv::windows {
namespace {

constexpr float kHeldEnlargement = 1.4285715f;
constexpr float kHeldDepth = 1500.0f;
constexpr double kSpinDegreesPerSecond = 450.0;

bool is_held(const PlacementFrame& f, std::uint8_t kind, std::uint8_t slot) {
  return f.held.held && f.held.kind == kind && f.held.slot == slot;
}

}  // namespace

PlacementFrame placement_frame(const ui::WindowMetrics& window, const ui::PlacementEnv& env, const ui::Panes& panes,
                               const HeldItem& held, double elapsed) {
  PlacementFrame f;
  f.width = window.width();
  f.height = ui::usable_height(window, env);
  // The pointer arrives in physical pixels and is divided down to logical ones. Outside the window
  // f.pointer stays empty, and a held item then stays at its cell.
  if (window.pointer_physical) {
    const glm::vec2 p = glm::vec2(window.pointer_physical->x, window.pointer_physical->y) / window.scale_factor;
    if (p.x >= 0.0f && p.y >= 0.0f && p.x <= f.width && p.y <= window.height()) f.pointer = p;
  }
  f.main = ui::ui_canvas_fit(window, env);
  f.bar = ui::ui_canvas_fit_sliding(window, env);
  // While an item is held no hover point is set, so no other model turns under the dragged one.
  if (!held.held) f.hover = ui::panel_under_pointer(window, env, panes);
  f.elapsed = elapsed;
  f.held = held;
  return f;
}

ViewPlace place_item_view(const ItemView& view, const PlacementFrame& f) {
  const items::CellPose& pose = view.pose;
  const bool held = is_held(f, view.kind, view.slot);
  // Cells from kBarTop downward move with the sliding bar; a held item leaves the bar and follows
  // the main canvas, wherever it was picked up.
  const ui::CanvasPlacement& p = held || view.y0 < ui::kBarTop ? f.main : f.bar;
  const float ax = view.x0 * p.scale + p.x, bx = view.x1 * p.scale + p.x;
  const float ay = view.y0 * p.scale + p.y, by = view.y1 * p.scale + p.y;
  float sx0 = std::min(ax, bx), sx1 = std::max(ax, bx), sy0 = std::min(ay, by), sy1 = std::max(ay, by);
  // The rectangle is centred on the pointer but keeps the cell's width and height; the enlargement
  // enters through size below.
  if (held && f.pointer) {
    const float hw = (sx1 - sx0) / 2.0f, hh = (sy1 - sy0) / 2.0f;
    sx0 = f.pointer->x - hw, sx1 = f.pointer->x + hw, sy0 = f.pointer->y - hh, sy1 = f.pointer->y + hh;
  }

  float size = 0.0f;
  if (held) {
    size = f.main.scale * kCanvasPerModelUnit * view.cell_scale * kHeldEnlargement;
  } else {
    size = p.scale * kCanvasPerModelUnit * view.cell_scale;
    if (view.centred) size *= view.size_factor;
    if (view.fitted) size *= view.fit_scale;
  }

  const bool hovered = f.hover && view.kind != kPictureSource && view.contains(f.hover->x, f.hover->y);
  ViewPlace out;
  out.rotation = view.rotation;
  if (held || hovered) {
    // The remainder is taken in double before narrowing, so the turn stays smooth after a long
    // run: at 1 second, 450 degrees wrap to 90. The spin replaces the pose's own y turn, pose[7];
    // the x and z turns stay.
    const float spin = static_cast<float>(std::fmod(f.elapsed * kSpinDegreesPerSecond, 360.0));
    out.rotation = cell_rotation(pose[6], spin, pose[8]);
  }

  const float depth = held ? kHeldDepth : 0.0f;
  // A fitted model is shifted back by its rotated centre, so it is placed by its centre and not by
  // its origin. Window y grows downward and camera y upward, hence the opposite signs. In a window
  // 800 wide, a cell centred at 120 has its middle at -280.
  if (view.fitted && !held) {
    const glm::vec3 r = out.rotation * view.centre;
    out.translation = {(sx0 + sx1) / 2.0f - f.width / 2.0f - size * r.x, f.height / 2.0f - (sy0 + sy1) / 2.0f - size * r.y,
                       depth};
  } else {
    // Here the pose puts the model's origin at a fraction of the cell, then adds the offsets
    // pose[3] to pose[5] in units of size and the shift pose[9] along the model's turned z axis.
    const float px = sx0 + pose[0] * (sx1 - sx0), py = sy0 + pose[1] * (sy1 - sy0);
    const glm::vec3 e = out.rotation * glm::vec3(0.0f, 0.0f, pose[9]);
    const float k = size * pose[2];
    out.translation = {px - f.width / 2.0f + size * pose[3] + k * e.x, f.height / 2.0f - py + size * pose[4] + k * e.y,
                       depth + size * pose[5] + k * e.z};
  }
  out.scale = size * pose[2];
  return out;
}

PanelRect place_stand_in(const ItemStandIn& s, const PlacementFrame& f) {
  const PanelRect cell{s.x0, s.y0, s.x1, s.y1};
  if (!is_held(f, s.kind, s.slot) || !f.pointer || !(f.main.scale > 0.0f)) return cell;
  // The result is in canvas units, so the pointer is taken back through the main fit: with scale 2
  // and main.x 100, a pointer at 300 gives 100. The scale test above keeps the divisor from being
  // zero.
  const float cx = (f.pointer->x - f.main.x) / f.main.scale, cy = (f.pointer->y - f.main.y) / f.main.scale;
  const float hw = (s.x1 - s.x0) * kHeldEnlargement / 2.0f, hh = (s.y1 - s.y0) * kHeldEnlargement / 2.0f;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void place_item_views(engine::World& world) {
  const Open* open = world.get_resource<Open>();
  const auto window = ui::primary_window_metrics(world);
  if (!open || !window) return;
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  const ui::Panes no_panes;
  const engine::Time* time = world.get_resource<engine::Time>();
  const PlacementFrame frame =
      placement_frame(*window, ui::placement_env(), panes ? *panes : no_panes, open->held, time ? time->elapsed_secs_f64 : 0.0);

  // The models are drawn over the whole interface by their own camera: where a later window
  // covers a cell, its model (and its count, drawn over the models) must not show.
  static const ui::WindowStack kNoStack;
  const ui::WindowStack* stack_seen = world.get_resource<ui::WindowStack>();
  const ui::WindowStack& stack = stack_seen ? *stack_seen : kNoStack;
  const std::int64_t docked = stack.rank_of(ui::kDockedWindows);
  std::vector<std::tuple<engine::Entity, ViewPlace, bool>> models;
  for (auto [e, view, transform] : world.query<const ItemView, const engine::Transform>()) {
    // Picture views rank by their own pane, quick slots at 0 and the rest with the docked windows.
    // The held item is exempt from hiding.
    const std::int64_t rank = view.kind == kPictureSource ? stack.rank_of(view.pane) : view.kind == kQuickSlotSource ? 0 : docked;
    const bool covered = !is_held(frame, view.kind, view.slot) && stack.covered_above(rank, {view.x0, view.y0, view.x1, view.y1});
    models.emplace_back(e, place_item_view(view, frame), covered);
  }
  for (const auto& [e, place, covered] : models) {
    engine::Transform next = *world.get<engine::Transform>(e);
    next.translation = place.translation;
    next.rotation = place.rotation;
    next.scale = glm::vec3(place.scale);
    world.set_if_neq(e, next);
    world.set_if_neq(e, covered ? engine::Visibility::Hidden : engine::Visibility::Inherited);
  }
  std::vector<std::pair<engine::Entity, bool>> counts;
  for (auto [e, rect, shown] : world.query<const canvas::Virt, engine::Maybe<const engine::Visibility>>(
           engine::With<CellTint>{}, engine::With<canvas::OnTop>{}))
    counts.emplace_back(e, stack.covered_above(docked, rect));
  auto commands = world.commands();
  // A count without a Visibility gets one when it first needs hiding; after that the component is
  // updated in place.
  for (const auto& [e, covered] : counts) {
    const engine::Visibility want = covered ? engine::Visibility::Hidden : engine::Visibility::Inherited;
    if (world.has<engine::Visibility>(e)) world.set_if_neq(e, want);
    else if (covered) commands.entity(e).insert(want);
  }

  std::vector<std::pair<engine::Entity, canvas::Virt>> boxes;
  for (auto [e, stand_in, rect] : world.query<const ItemStandIn, const canvas::Virt>()) {
    const PanelRect r = place_stand_in(stand_in, frame);
    boxes.emplace_back(e, canvas::Virt{r.x0, r.y0, r.x1, r.y1});
  }
  for (const auto& [e, rect] : boxes) world.set_if_neq(e, rect);
}

}  // namespace orv::windows
