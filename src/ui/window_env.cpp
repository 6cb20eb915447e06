/*
 * Collects the window's measurements and the platform's current settings into the plain structs
 * that the canvas placement functions take. The last two functions join both halves for the
 * primary window, and each call reads everything afresh.
 */
#include "ui/window_env.hpp"

#include "canvas/canvas.hpp"
#include "pad_layout/pad_layout.hpp"
#include "safe/safe_area.hpp"
#include "shell/switches.hpp"
#include "touch_core/touch.hpp"
#include "upright_core/upright.hpp"

namespace orv::ui {

WindowMetrics window_metrics(const engine::Window& window) {
  WindowMetrics m;
  m.physical_width = window.resolution.physical_width;
  m.physical_height = window.resolution.physical_height;
  m.scale_factor = window.resolution.effective_scale();
  // The cursor is held in logical pixels: at scale 1.5, (100, 40) becomes (150, 60). With no
  // cursor position the pointer stays unset.
  if (window.cursor_position)
    m.pointer_physical = CanvasPoint{window.cursor_position->x * m.scale_factor, window.cursor_position->y * m.scale_factor};
  return m;
}

// Yields nothing unless the query finds its single primary window; callers must handle that.
std::optional<WindowMetrics> primary_window_metrics(engine::World& world) {
  auto found = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  if (!found) return std::nullopt;
  return window_metrics(std::get<1>(*found));
}

PlacementEnv placement_env() {
  PlacementEnv env;
  env.touch_active = touch::touch_active();
  env.in_world = canvas::in_world();
  env.upright_on = upright::upright_on();
  env.upright_wide = upright::upright_wide();
  env.bar_slide = touch::bar_slide();
  const std::uint8_t pad = pad_layout::current_layout();
  // Values above 2 are not cast but fall back to Tablet, so the enum holds a known layout.
  env.pad_layout = pad <= 2 ? static_cast<PadLayout>(pad) : PadLayout::Tablet;
  const safe::Insets s = safe::safe_insets();
  env.safe = {s.left, s.top, s.right, s.bottom};
  env.split_column_width = safe::split_column_width();
  env.keyboard_height = safe::keyboard_height();
  env.phone_env = shell::switch_present("ORV_PHONE");
  const std::uint8_t windows = shell::orv_windows();
  // 0 and 1 are explicit choices; every other value means Automatic.
  env.windows_switch = windows == 0 ? WindowsSwitch::Original : windows == 1 ? WindowsSwitch::Optimized : WindowsSwitch::Automatic;
  env.phone_env_at_start = shell::orv_phone().set;
  return env;
}

CanvasPlacement primary_canvas_fit(engine::World& world) {
  const auto m = primary_window_metrics(world);
  // Without a window the caller gets a default placement, not an error.
  if (!m) return {};
  return ui_canvas_fit(*m, placement_env());
}

std::optional<CanvasPoint> pointer_canvas_pos(engine::World& world) {
  const auto m = primary_window_metrics(world);
  if (!m) return std::nullopt;
  return cursor_virtual_pos(*m, placement_env());
}

}  // namespace orv::ui
