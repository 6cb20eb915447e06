#include "hud/hud_plugin.hpp"

#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "hud/disconnect_box.hpp"
#include "hud/hero_figures.hpp"
#include "hud_core/hit_texts.hpp"
#include "hud/pet_panel.hpp"
#include "hud/pick_ups.hpp"
#include "hud/raven_icon.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "net/events.hpp"
#include "hud/world_texts.hpp"
#include "screen/screen.hpp"
#include "ui/art.hpp"
#include "ui/window_env.hpp"

#include <vector>

namespace orv::hud {
namespace {

struct Placed {
  engine::Entity node;
  canvas::Virt rect;
  std::optional<canvas::Zoom> zoom;
  const ui::CanvasPlacement* fit;
};

void enter_world(engine::World&) { canvas::set_in_world(true); }
void leave_world(engine::World&) { canvas::set_in_world(false); }

}  // namespace

bool small_touch_screen(engine::World& world) {
  const auto m = ui::primary_window_metrics(world);
  return m && ui::small_touch(*m, ui::placement_env());
}

void place_virt_nodes(engine::World& world) {
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement main = ui::ui_canvas_fit(*metrics, env);
  // The skill bar slides with the bottom bar; the skill list keeps to the bottom edge.
  const ui::CanvasPlacement bar = ui::ui_canvas_fit_sliding(*metrics, env);
  const ui::CanvasPlacement bottom = ui::bottom_bar_offset(*metrics, env);
  std::vector<Placed> nodes;
  for (auto [e, rect, zoom, on_bar, in_list] :
       world.query<const canvas::Virt, engine::Maybe<const canvas::Zoom>, engine::Maybe<const canvas::OnBar>,
                   engine::Maybe<const canvas::ListPart>>(engine::With<engine::Node>{}))
    nodes.push_back({e, rect, zoom ? std::optional<canvas::Zoom>(*zoom) : std::nullopt,
                     in_list ? &bottom : on_bar ? &bar : &main});

  for (const Placed& p : nodes) {
    const ui::CanvasPlacement& fit = *p.fit;
    const float s = fit.scale;
    const engine::Node* node = world.get<engine::Node>(p.node);
    engine::Node next = *node;
    next.position_type = engine::PositionType::Absolute;
    next.left = engine::Val::px(fit.x + p.rect.x0 * s);
    next.top = engine::Val::px(fit.y + p.rect.y0 * s);
    next.width = engine::Val::px(p.rect.width() * s);
    next.height = engine::Val::px(p.rect.height() * s);
    world.set_if_neq(p.node, next);

    if (p.zoom) {
      const float mx = (p.rect.x0 + p.rect.x1) / 2.0f, my = (p.rect.y0 + p.rect.y1) / 2.0f;
      const float tx = (mx - p.zoom->cx) * p.zoom->scale + p.zoom->cx - mx;
      const float ty = (my - p.zoom->cy) * p.zoom->scale + p.zoom->cy - my;
      engine::UiTransform t;
      t.scale = {p.zoom->scale, p.zoom->scale};
      t.translation = {engine::Val::px(tx * s), engine::Val::px(ty * s)};
      world.set_if_neq(p.node, t);
    } else if (const engine::UiTransform* t = world.get<engine::UiTransform>(p.node); t && !(*t == engine::UiTransform{})) {
      world.set_if_neq(p.node, engine::UiTransform{});
    }

    if (const engine::ImageNode* image = world.get<engine::ImageNode>(p.node);
        image && image->image_mode.kind == engine::NodeImageMode::Kind::Tiled) {
      const float per_texel = s * metrics->scale_factor / ui::kTexelsPerUnit;
      if (image->image_mode.stretch_value != per_texel) world.get_mut<engine::ImageNode>(p.node)->image_mode.stretch_value = per_texel;
    }
  }

  // Text sized in canvas units, on the placed nodes and on their children (labels, field lines).
  const float s = main.scale;
  std::vector<std::pair<engine::Entity, float>> texts;
  for (auto [e, size, font, scale] : world.query<const canvas::CanvasText, const engine::TextFont, engine::Maybe<const canvas::FontScale>>()) {
    const float px = size.size * s * (scale ? scale->value : 1.0f);
    if (font.font_size != px) texts.emplace_back(e, px);
  }
  for (auto [e, px] : texts) world.get_mut<engine::TextFont>(e)->font_size = px;
}

void HudPlugin::build(engine::App& app) {
  app.init_resource<canvas::Typing>();
  app.init_resource<canvas::Stats>();
  app.init_resource<canvas::BoldFont>();
  app.init_resource<Held>();
  app.init_resource<PickUps>();
  app.add_message<net::NetEvent>();
  app.add_systems(engine::PreUpdate, take_hero_figures);
  add_pet_panel_systems(app);
  add_raven_icon_systems(app);
  app.add_systems(engine::Update, disconnect_box).run_if(engine::in_state(screen::Screen::Playing));
  app.add_systems(engine::Last, take_pick_ups);
  app.configure_sets(engine::Update, {HudStep::HitTexts});
  app.add_systems(engine::OnEnter(screen::Screen::Playing), enter_world);
  app.add_systems(engine::OnExit(screen::Screen::Playing), leave_world);
  app.configure_sets(engine::PostUpdate, {canvas::HudLayout}).before(engine::UiSystems::Layout);
  app.add_systems(engine::PostUpdate, place_virt_nodes).in_set(canvas::HudLayout);
  app.init_resource<canvas::Overhead>();
  app.add_systems(engine::PostUpdate, place_world_texts)
      .in_set(canvas::HudLayout)
      .after(engine::TransformSystems::Propagate)
      .after(engine::CameraUpdateSystems::Update);
}

}  // namespace orv::hud
