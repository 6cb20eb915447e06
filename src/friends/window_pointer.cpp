#include "friends/window_pointer.hpp"

#include "friends_core/messenger.hpp"
#include "phone/phone.hpp"
#include "ui/asks.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/stacking.hpp"
#include "ui/window_env.hpp"

#include "engine/input/button_input.hpp"

#include <algorithm>
#include <array>

namespace orv::friends {
namespace {

constexpr std::array<std::string_view, 4> kDraggable = {"friends", "friend_add", "letter_read", "letter_write"};

bool draggable(std::string_view name) {
  return std::ranges::find(kDraggable, name) != kDraggable.end() || room_window_name(name).has_value();
}

bool contains(const canvas::Virt& r, ui::CanvasPoint p) { return r.x0 <= p.x && p.x <= r.x1 && r.y0 <= p.y && p.y <= r.y1; }

// Whether the top window under the point, as drawn, stands outside the pane order: a window without
// a pane (the docked inventory and side windows) or a box or menu, drawn over every window. The
// press is then that window's, not a pane's beneath it; among the windows' panes the pane order is
// the drawing order.
bool press_taken_above_the_panes(const engine::World& world, ui::CanvasPoint p) {
  const auto* stack = world.get_resource<ui::WindowStack>();
  if (!stack) return false;
  for (auto it = stack->order.rbegin(); it != stack->order.rend(); ++it) {
    if (it->layer == canvas::Layer::Tips || !(it->rect.x1 > it->rect.x0 && it->rect.y1 > it->rect.y0)) continue;
    if (contains(it->rect, p)) return !it->listed || it->layer != canvas::Layer::Windows;
  }
  return false;
}

}  // namespace

std::optional<ui::CanvasPoint> friends_pointer_on_canvas(const ui::WindowMetrics& window, const ui::PlacementEnv& env) {
  if (!window.pointer_physical) return std::nullopt;
  const ui::CanvasPoint physical = *window.pointer_physical;
  if (physical.x < 0 || physical.y < 0 || physical.x >= static_cast<float>(window.physical_width) ||
      physical.y >= static_cast<float>(window.physical_height))
    return std::nullopt;
  const ui::CanvasPoint logical{physical.x / window.scale_factor, physical.y / window.scale_factor};
  const auto on = [&](const ui::CanvasPlacement& fit) {
    return ui::CanvasPoint{(logical.x - fit.x) / fit.scale, (logical.y - fit.y) / fit.scale};
  };
  if (const ui::CanvasPoint slid = on(ui::ui_canvas_fit_sliding(window, env)); slid.y >= ui::kBarTop) return slid;
  if (const ui::CanvasPoint plain = on(ui::ui_canvas_fit(window, env)); plain.y < ui::kBarTop) return plain;
  return std::nullopt;
}

void friends_window_pointer(engine::World& world) {
  struct Drag {
    std::string_view pane;
    float dx = 0.0f, dy = 0.0f;
  };
  std::optional<Drag>& drag = world.local<std::optional<Drag>>();
  const auto* buttons = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const bool held = buttons && buttons->pressed(engine::MouseButton::Left);
  const bool pressed = buttons && buttons->just_pressed(engine::MouseButton::Left);

  // 1. The keyboard to the field an action asked for, once the button is up.
  if (const Messenger& seen = world.resource<Messenger>(); seen.focus_request && !held) {
    Messenger& m = world.resource_mut<Messenger>();
    const ui::FieldKey key(m.focus_request->first, m.focus_request->second);
    if (world.resource<ui::Fields>().focus != key) world.resource_mut<ui::Fields>().focus = key;
    m.focus_request.reset();
    // The field took the keyboard without a tap: on the phone the typing board comes up for it.
    phone::request_keyboard_up("a window's field takes typing");
  }

  // 2. The pointer on the canvas.
  const std::optional<ui::WindowMetrics> window = ui::primary_window_metrics(world);
  if (!window) return;
  const std::optional<ui::CanvasPoint> point = friends_pointer_on_canvas(*window, ui::placement_env());
  if (!point) return;

  // 3. A press starts a drag on a title strip and raises a room window.
  const auto* asks = world.get_resource<ui::Asks>();
  if (pressed && !(asks && asks->holds_input())) drag.reset();
  if (pressed && !(asks && asks->holds_input()) && !press_taken_above_the_panes(world, *point)) {
    const ui::Panes& panes = world.resource<ui::Panes>();
    for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it) {
      const canvas::Virt& r = it->rect;
      if (!draggable(it->name)) continue;
      if (r.x0 <= point->x && point->x <= r.x1 - 40 && r.y0 <= point->y && point->y <= r.y0 + 20) {
        drag = Drag{it->name, point->x - r.x0, point->y - r.y0};
        break;
      }
    }
    const auto top = std::find_if(panes.entries.rbegin(), panes.entries.rend(),
                                  [&](const ui::PaneEntry& e) { return contains(e.rect, *point); });
    if (top != panes.entries.rend()) {
      if (const auto room = room_window_name(top->name)) {
        if (top != panes.entries.rbegin()) {
          const canvas::Virt r = top->rect;
          world.resource_mut<ui::Panes>().open(*room, r.x0, r.y0, r.width(), r.height());
        }
        world.resource_mut<Messenger>().focus_request = FocusRequest{*room, "line"};
      }
    }
  }

  // 4. The dragged pane follows the pointer inside the canvas above the bar.
  if (!drag) return;
  const ui::Panes& panes = world.resource<ui::Panes>();
  const std::optional<canvas::Virt> r = panes.rect_of(drag->pane);
  if (!r || !held) {
    drag.reset();
    return;
  }
  const float w = r->width(), h = r->height();
  const float x = std::clamp(point->x - drag->dx, 0.0f, std::max(640.0f - w, 0.0f));
  const float y = std::clamp(point->y - drag->dy, 0.0f, std::max(ui::kPaneAreaHeight - h, 0.0f));
  if (x != r->x0 || y != r->y0) world.resource_mut<ui::Panes>().open(drag->pane, x, y, w, h);
}

}  // namespace orv::friends
