// Where the fan's key and the chat key sit.
#include "chat/covered_areas.hpp"
#include "engine/core/world.hpp"
#include "fan/fan_systems.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "ui/window_env.hpp"

#include <algorithm>

namespace orv::fan {
namespace {

Box box_of(const chat::CoveredRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

}  // namespace

std::optional<LayoutInputs> layout_inputs(engine::World& world) {
  const std::optional<ui::WindowMetrics> m = ui::primary_window_metrics(world);
  if (!m) return std::nullopt;
  const ui::PlacementEnv env = ui::placement_env();
  chat::CoverInputs cover;
  cover.pet_panel = hud::pet_panel_bottom();
  const chat::CoveredRects keys = chat::covered_rects(*m, env, cover);
  LayoutInputs in;
  in.height = ui::usable_height(*m, env);
  in.width = m->width();
  in.scale = std::clamp(in.height / 402.0f, 0.85f, 1.1f);
  in.fan_key = box_of(keys.fan_key);
  in.chat_key = box_of(keys.chat_key);
  // The safe area's own insets: the on-screen keyboard is no bound of the labels.
  in.insets = {env.safe.left, env.safe.top, env.safe.right, env.safe.bottom};
  in.column = ui::phone_layout(*m, env);
  return in;
}

}  // namespace orv::fan
