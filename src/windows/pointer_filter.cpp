#include "windows/pointer_filter.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/interaction.hpp"
#include "menu/menu_options.hpp"
#include "menu/panel_hits.hpp"
#include "ui/asks.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <optional>
#include <string_view>

namespace orv::windows {
namespace {

// While the player types, the chat log's lines above the chat line belong to the interface.
bool over_chat_strip(engine::World& world, const ui::WindowMetrics& metrics, const ui::PlacementEnv& env) {
  const auto* typing = world.get_resource<canvas::Typing>();
  const auto* log = world.get_resource<chat::ChatLog>();
  if (!typing || !typing->chat_typing || !log || log->frame_hidden || !metrics.pointer_physical) return false;
  const ui::CanvasPlacement at = ui::chat_line_placement(metrics, env, true);
  if (!(at.scale > 0.0f)) return false;
  const float x = (metrics.pointer_physical->x / metrics.scale_factor - at.x) / at.scale;
  const float y = (metrics.pointer_physical->y / metrics.scale_factor - at.y) / at.scale;
  const float top = 383.0f - (15.0f * static_cast<float>(log->page_rows) + 10.0f);
  return x >= 4.0f && x < 285.0f && y >= top && y < 383.0f;
}

// A column of a docked window, or a docked panel that shows something: the item clicks act on
// them whether or not their nodes are drawn yet.
bool over_docked_window(const DockLayout& layout, float x) {
  for (const DockColumn* c : {&layout.inventory, &layout.trading, &layout.character, &layout.trading_extra, &layout.expanded})
    if (c->present && c->x <= x && x < c->x + kColumnWidth) return true;
  if (layout.docked())
    for (const DockedSlot& s : layout.slots)
      if (s.spot.kind != SpotKind::None && s.rect.x0 <= x && x < s.rect.x1) return true;
  return false;
}

// What the pointer's place says: why it is over the interface, or empty (the fallbacks decide).
std::string_view over_by_place(engine::World& world) {
  const std::optional<ui::WindowMetrics> metrics = ui::primary_window_metrics(world);
  if (!metrics || !metrics->pointer_physical) return {};  // no cursor, or outside the window
  const ui::PlacementEnv env = ui::placement_env();
  const bool strip = over_chat_strip(world, *metrics, env);
  const float lx = metrics->pointer_physical->x / metrics->scale_factor;
  const float ly = metrics->pointer_physical->y / metrics->scale_factor;
  const ui::CanvasPlacement bar = ui::ui_canvas_fit_sliding(*metrics, env);
  if ((ly - bar.y) / bar.scale >= ui::kBarTop) return "the bottom bar";
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, env);
  const float x = (lx - fit.x) / fit.scale, y = (ly - fit.y) / fit.scale;
  // Between the main canvas and a bar slid down: only the chat lines count.
  if (y >= ui::kBarTop) return strip ? "the chat lines" : "";
  if (const auto* open = world.get_resource<Open>(); open && over_docked_window(dock_slots(*open), x)) return "a docked window";
  if (const auto* menu = world.get_resource<menu::MenuOptions>();
      menu && menu::pointer_over_panels(menu::open_menu_panels(*menu), x, y, env.phone_env))
    return "a menu panel";
  if (const auto* panes = world.get_resource<ui::Panes>(); panes && ui::finger_hit(*panes, x, y)) return "a pane";
  return strip ? "the chat lines" : "";
}

std::string_view over_anywhere(engine::World& world) {
  if (const auto* open = world.get_resource<Open>(); open && open->held.held) return "a held item";
  if (const auto* asks = world.get_resource<ui::Asks>(); asks && asks->holds_input()) return "a question box";
  // Any hovered or pressed node, a chat line's name too.
  for (auto [e, interaction] : world.query<const engine::Interaction>())
    if (interaction != engine::Interaction::None) return "a hovered or pressed node";
  return {};
}

}  // namespace

void pointer_filter(engine::World& world) {
  std::string_view why = over_by_place(world);
  if (why.empty()) why = over_anywhere(world);
  const auto* flag = world.get_resource<PointerOverUi>();
  // A press that began over the interface stays the interface's while it is dragged on.
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (why.empty() && flag && flag->value && mouse && mouse->pressed(engine::MouseButton::Left) &&
      !mouse->just_pressed(engine::MouseButton::Left))
    why = "a press held from the interface";
  const bool over = !why.empty();
  // Written every frame, so its readers see it changed each frame.
  if (auto* kept = world.get_resource_mut<PointerOverUi>()) kept->value = over;
  else world.insert_resource(PointerOverUi{over});
}

}  // namespace orv::windows
