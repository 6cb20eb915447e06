/*
 * Turns a held left button into scroll positions and pane moves. Both functions run on each update
 * and keep state between calls: the grip being held is local to drag_scroll_grip(), while the pane
 * being dragged is the Drag resource. A press picks the target and records where it was taken,
 * later calls apply the pointer position less that offset, and letting go ends the drag. Pane
 * changes are written straight into the Panes entries.
 */
#include "ui/scroll_drag.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/dev_windows.hpp"
#include "ui/log_target.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <optional>

namespace orv::ui {
namespace {

struct Mouse {
  bool held = false;
  bool just_pressed = false;
};
Mouse left_button(engine::World& world) {
  const auto* m = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!m) return {};
  return {m->pressed(engine::MouseButton::Left), m->just_pressed(engine::MouseButton::Left)};
}

// Track rectangles are in unzoomed coordinates, so the pointer is taken back through the node's
// zoom before it is compared with them.
CanvasPoint through_zoom(CanvasPoint p, const canvas::Zoom* zoom) {
  if (!zoom) return p;
  return {zoom->unzoom_x(p.x), zoom->unzoom_y(p.y)};
}

bool contains(const canvas::Virt& r, CanvasPoint p) { return r.x0 <= p.x && p.x <= r.x1 && r.y0 <= p.y && p.y <= r.y1; }

}  // namespace

void drag_scroll_grip(engine::World& world) {
  struct Held {
    std::string_view name;
    float offset = 0.0f;
  };
  std::optional<Held>& held = world.local<std::optional<Held>>();
  const Mouse mouse = left_button(world);
  if (!mouse.held) {
    held.reset();
    return;
  }
  const std::optional<CanvasPoint> p = pointer_canvas_pos(world);
  if (!p) return;
  if (mouse.just_pressed) {
    held.reset();
    for (auto [e, grip, zoom] : world.query<const ScrollGrip, engine::Maybe<const canvas::Zoom>>()) {
      const CanvasPoint q = through_zoom(*p, zoom);
      if (!contains(grip.track, q)) continue;
      const float top = grip.track.y0 + (grip.track.height() - kThumbHeight) * grip.page;
      // A press on the thumb keeps its distance from the thumb's top, so nothing jumps; a press
      // elsewhere on the track centres the thumb on the pointer. With a track from 100 to 330 at
      // page 0.5 the thumb starts at 200: pressing at 210 gives offset 10 and page 0.5 again,
      // pressing at 280 gives offset 15 and page 0.825.
      const float offset = top <= q.y && q.y < top + kThumbHeight ? q.y - top : kThumbHeight / 2.0f;
      held = Held{grip.name, offset};
      break;
    }
  }
  if (!held) return;
  std::optional<float> page;
  for (auto [e, grip, zoom] : world.query<const ScrollGrip, engine::Maybe<const canvas::Zoom>>()) {
    if (grip.name != held->name) continue;
    const CanvasPoint q = through_zoom(*p, zoom);
    // The floor of 1 avoids dividing by zero or a negative travel when the track is no longer than
    // the thumb.
    page = std::clamp((q.y - held->offset - grip.track.y0) / std::max(grip.track.height() - kThumbHeight, 1.0f), 0.0f, 1.0f);
    break;
  }
  // The held grip has no node now; the hold itself lasts until the button is released.
  if (!page) return;
  if (mouse.just_pressed)
    ORV_LOG(info, kLog, "ui: scroll bar {} taken, held {:.0f} px down the thumb, page at {:.2f}", held->name, held->offset,
            *page);
  world.write(ScrollTo{held->name, *page});
}

void drag_pane(engine::World& world) {
  const std::optional<CanvasPoint> p = pointer_canvas_pos(world);
  if (!p) return;
  const Mouse mouse = left_button(world);
  const Drag& drag = world.init_resource<Drag>();
  if (!mouse.held) {
    if (drag.mode != DragMode::Idle) {
      Drag& d = world.resource_mut<Drag>();
      d.mode = DragMode::Idle;
      world.write(Placed{d.pane});
    }
    return;
  }
  const Panes* panes = world.get_resource<Panes>();
  if (!panes) return;
  if (drag.mode == DragMode::Idle) {
    const Asks* asks = world.get_resource<Asks>();
    if (!mouse.just_pressed || (asks && asks->holds_input())) return;
    const PaneEntry* under = nullptr;
    // Back to front, so the topmost pane under the pointer wins, and one that cannot be dragged
    // shields those beneath it.
    for (auto it = panes->entries.rbegin(); it != panes->entries.rend(); ++it) {
      if (panes->find(it->name) != &*it) continue;  // only a name's first entry counts
      if (contains(it->rect, *p)) {
        under = &*it;
        break;
      }
    }
    if (!under || !dev_window_name(under->name)) return;
    // Copied because open() below erases and re-adds the entry, after which `under` is no longer
    // valid.
    const canvas::Virt r = under->rect;
    Drag next{under->name, 0.0f, 0.0f, DragMode::Idle};
    if (under->name == "chat_win" && p->x >= r.x1 - 12.0f && p->y >= r.y1 - 12.0f) {
      next = {under->name, r.x1 - p->x, r.y1 - p->y, DragMode::Resize};
    } else if (p->y < r.y0 + 21.0f) {
      next = {under->name, p->x - r.x0, p->y - r.y0, DragMode::Move};
    } else {
      return;
    }
    world.insert_resource(next);
    // Reopening with the same rectangle brings the pane to the top and makes it Free, which the
    // write at the end requires.
    world.resource_mut<Panes>().open(next.pane, r.x0, r.y0, r.width(), r.height());
  }

  const Drag d = world.resource<Drag>();
  const PaneEntry* entry = world.resource<Panes>().find(d.pane);
  // The pane was closed during the drag, so the drag ends without a Placed message.
  if (!entry) {
    world.resource_mut<Drag>().mode = DragMode::Idle;
    return;
  }
  const canvas::Virt old = entry->rect;
  const float sw = old.width(), sh = old.height();
  canvas::Virt next = old;
  if (d.mode == DragMode::Move) {
    float lo_x = 0.0f, hi_x = 640.0f;
    if (d.pane == "sidebar xp" || d.pane == "sidebar target") {
      const float w = std::max(world.resource<Panes>().canvas_width, 640.0f);
      // These two may go past the 640-unit area on both sides: a canvas of 800 gives a range from
      // -160 to 800.
      lo_x = 640.0f - w;
      hi_x = w;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the pane is wider than its range.
    const float x = std::clamp(p->x - d.offset_x, lo_x, std::max(hi_x - sw, lo_x));
    const float y = std::clamp(p->y - d.offset_y, 0.0f, std::max(kPaneAreaHeight - sh, 0.0f));
    next = {x, y, x + sw, y + sh};
  } else {
    // The minimum size of 300 by 200 is applied first and the area's edge last, so the edge wins
    // when they conflict.
    const float x1 = std::min(std::max(p->x + d.offset_x, old.x0 + 300.0f), 640.0f);
    const float y1 = std::min(std::max(p->y + d.offset_y, old.y0 + 200.0f), kPaneAreaHeight);
    next = canvas::Virt::from_rect(old.x0, old.y0, x1 - old.x0, y1 - old.y0);
  }
  if (next == old) return;
  Panes& panes_mut = world.resource_mut<Panes>();
  for (PaneEntry& e : panes_mut.entries) {
    if (e.name != d.pane || e.column != Column::Free) continue;
    e.rect = next;
    break;
  }
}

}  // namespace orv::ui
