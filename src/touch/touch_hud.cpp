// The phone HUD's own pieces: the bar tab above the bottom bar, the life and mana bars over the
// hero's head and the experience line along the bottom, which take over while the touch bar is
// put away.
#include "canvas/canvas.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "player/hero_access.hpp"
#include "screen/screen.hpp"
#include "skills_core/skills.hpp"
#include "touch/actor_points.hpp"
#include "touch/finger_cover.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "touch_core/touch_hud.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"

#include <cmath>

namespace orv::touch_play {
namespace {

// Keeps three pieces of the phone HUD in step with the world on each run: the bar tab, the bars
// over the hero's head and the experience line. show_bar_tab and place_head_bars both look up
// their entities by marker, spawn them when needed and return, then show, move and refill them on
// later runs. Both start from phone_hud and the slide held in the placement environment.
// bar_tab_hit reads the visibility that show_bar_tab last wrote, so what a finger can press
// follows what is shown.
constexpr float kTabWidth = 64.0f, kTabHeight = 14.0f;

// Two ways in, and both need the world screen: a touch device whose usable height is under 460, or
// a window that phone_layout accepts whether touch is active or not.
bool phone_hud(engine::World& world, const ui::WindowMetrics& m, const ui::PlacementEnv& env) {
  if (screen::current_screen(world) != screen::Screen::World) return false;
  return (env.touch_active && ui::usable_height(m, env) < 460.0f) || ui::phone_layout(m, env);
}

// Inherited rather than a forced visible state, so a hidden parent still hides the node. The write
// is skipped when the value already matches, so calling this every frame marks no needless change.
void set_shown(engine::World& world, engine::Entity e, bool shown) {
  world.set_if_neq(e, shown ? engine::Visibility::Inherited : engine::Visibility::Hidden);
}

}  // namespace

bool bar_tab_hit(engine::World& world, glm::vec2 p) {
  const auto m = ui::primary_window_metrics(world);
  if (!m) return false;
  for (auto [e, vis] : world.query<const engine::Visibility>(engine::With<Tab>{})) {
    // The first tab found decides the answer. A hidden tab takes no press, even though its node
    // keeps a place in the window.
    if (vis == engine::Visibility::Hidden) return false;
    // A fingertip's handle round the thin tab.
    const glm::vec2 centre = bar_handle_centre(ui::place_for_phone(*m, ui::placement_env()), m->width());
    // Half the handle's size to each side of its centre, edges included. The handle's size is
    // separate from the drawn 64 x 14 tab.
    return std::abs(p.x - centre.x) <= kBarHandleWidth * 0.5f && std::abs(p.y - centre.y) <= kBarHandleHeight * 0.5f;
  }
  return false;
}

void show_bar_tab(engine::World& world) {
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  const auto m = ui::primary_window_metrics(world);
  if (!pictures || !m) return;
  const ui::PlacementEnv env = ui::placement_env();
  const bool phone = phone_hud(world, *m, env);
  const bool covered = phone && bar_handle_covered(cover_of(world), m->width());
  const auto* skills = world.get_resource<skills::Skills>();
  // Four things must agree: the phone HUD is on, no window covers the handle, the skill list is
  // closed and split view is off. A missing Skills resource counts as a closed list.
  const bool show = phone && !covered && !(skills && skills->list_open) && !upright::split_view_on();
  std::optional<engine::Entity> tab;
  for (auto [e] : world.query<>(engine::With<Tab>{})) tab = e;
  // The tab is first spawned when it is first wanted, at 0,0. This run ends there, and a later run
  // that finds the tab gives it its real place.
  if (!tab) {
    if (show)
      world.commands().spawn(Tab{}, touch::absolute_node(0, 0, kTabWidth, kTabHeight), engine::ImageNode{touch::image_by_name(*pictures, "tab_down")},
                             engine::GlobalZIndex{4}, engine::Visibility::Inherited);
    return;
  }
  const auto* vis = world.get<engine::Visibility>(*tab);
  const bool hidden = vis && *vis == engine::Visibility::Hidden;
  if (show && hidden) set_shown(world, *tab, true);
  // Acts only on the change from shown to hidden, so the covered message is logged once per hiding
  // and not every frame.
  if (!show && !hidden) {
    set_shown(world, *tab, false);
    if (covered) ORV_LOG(info, "orv_client::touch_hud", "touch_hud: bar tab hidden under a window");
  }
  const ui::CanvasPlacement bottom = ui::place_for_phone(*m, env);
  // Centred across the window with its lower edge on the bar's top: a window 800 wide gives x =
  // 400 - 32 = 368. The bar's top is in canvas units, hence the scale and offset.
  const glm::vec2 place(m->width() * 0.5f - kTabWidth * 0.5f, bottom.scale * ui::kBarTop + bottom.y - kTabHeight);
  const bool settled = env.bar_slide == 0.0f || env.bar_slide == 1.0f;
  // The node write stands first in the condition, so the tab is moved even while hidden or
  // sliding. The later tests only keep the log quiet until the slide rests at 0 or 1.
  if (world.set_if_neq(*tab, touch::absolute_node(place.x, place.y, kTabWidth, kTabHeight)) && show && settled)
    ORV_LOG(info, "orv_client::touch_hud", "touch_hud: bar tab at {:.0f},{:.0f}", place.x + kTabWidth * 0.5f, place.y + kTabHeight * 0.5f);
  const bool down = touch::bar_out_of_the_way();
  // Starts from a copy of the current image node so that its other settings survive the change of
  // picture.
  engine::ImageNode img = world.get<engine::ImageNode>(*tab) ? *world.get<engine::ImageNode>(*tab) : engine::ImageNode{};
  img.image = touch::image_by_name(*pictures, down ? "tab_up" : "tab_down");
  world.set_if_neq(*tab, img);
}

void spawn_head_bars(engine::Commands& commands, engine::Entity parent) {
  engine::Node column;
  column.flex_direction = engine::FlexDirection::Column;
  column.row_gap = engine::Val::px(1.0f);
  const engine::Entity root = commands.spawn(column, engine::ChildOf{parent}).id();
  // Life goes first and so lands on top of the column. With the 1 px gap the stack is 7 + 1 + 5 =
  // 13 high, the height place_head_bars gives its root.
  for (const bool life : {true, false}) {
    engine::Node frame;
    frame.width = engine::Val::px(60.0f);
    frame.height = engine::Val::px(life ? 7.0f : 5.0f);
    frame.border = engine::UiRect::all(engine::Val::px(1.0f));
    frame.overflow = engine::Overflow::clip();
    const engine::Entity bar = commands
                                   .spawn(frame, engine::BorderRadius::all(engine::Val::px(2.0f)),
                                          engine::BorderColor::all(engine::Color::linear_rgba(0, 0, 0, 1)),
                                          engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.75f)}, engine::ChildOf{root})
                                   .id();
    // Fills start full. place_head_bars finds them through HeadFill and sets only their width.
    engine::Node fill;
    fill.width = fill.height = engine::Val::percent(100.0f);
    commands.spawn(HeadFill{life}, fill,
                   engine::BackgroundColor{life ? engine::Color::linear_rgba(216 / 255.0f, 52 / 255.0f, 44 / 255.0f, 1.0f)
                                                : engine::Color::linear_rgba(61 / 255.0f, 125 / 255.0f, 1.0f, 1.0f)},
                   engine::ChildOf{bar});
    if (!life) continue;
    for (int i = 1; i <= 5; ++i) {
      engine::Node tick;
      tick.position_type = engine::PositionType::Absolute;
      // Left offsets 9, 19, 29, 39 and 49 inside the life frame. Absolute placement keeps the
      // ticks out of the flow, so they neither push nor shrink the fill.
      tick.left = engine::Val::px(10.0f * i - 1.0f);
      tick.width = engine::Val::px(1.0f);
      tick.height = engine::Val::percent(100.0f);
      commands.spawn(tick, engine::BackgroundColor{engine::Color::linear_rgba(122 / 255.0f, 20 / 255.0f, 16 / 255.0f, 1.0f)},
                     engine::ChildOf{bar});
    }
  }
}

void place_head_bars(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto m = ui::primary_window_metrics(world);
  if (!stats || !m) return;
  const ui::PlacementEnv env = ui::placement_env();
  // The bars take over once the eased slide has passed halfway, not when it ends.
  const bool mode = phone_hud(world, *m, env) && touch::eased_slide(env.bar_slide) > 0.5f;
  std::optional<engine::Entity> bars, line;
  for (auto [e] : world.query<>(engine::With<HeadBars>{})) bars = e;
  for (auto [e] : world.query<>(engine::With<XpLine>{})) line = e;
  // Nothing is spawned until the mode is first on. Both roots start hidden, so their provisional
  // places at 0,0 are never seen; a later run places and shows them.
  if (!bars || !line) {
    if (!mode) return;
    auto commands = world.commands();
    const engine::Entity root =
        commands.spawn(HeadBars{}, touch::absolute_node(0, 0, 60, 13), engine::GlobalZIndex{3}, engine::Visibility::Hidden).id();
    spawn_head_bars(commands, root);
    const engine::Entity xp = commands
                                  .spawn(XpLine{}, touch::absolute_node(0, 0, 0, 3), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.6f)},
                                         engine::GlobalZIndex{3}, engine::Visibility::Hidden)
                                  .id();
    engine::Node fill;
    fill.height = engine::Val::percent(100.0f);
    fill.width = engine::Val::percent(0.0f);
    commands.spawn(XpFill{}, fill, engine::BackgroundColor{engine::Color::linear_rgba(0.85f, 0.70f, 0.37f, 1.0f)}, engine::ChildOf{xp});
    return;
  }
  // The part of the window the game view has: its camera's viewport beside a split column, or
  // the top view of the upright layout.
  const glm::vec2 game = upright::game_view_size(m->physical_width, m->physical_height, m->scale_factor);
  const float gw = game.x, gh = game.y;
  std::optional<glm::vec2> head;
  // Nothing is projected while the camera's viewport is still catching up with the game view.
  const auto camera = engine::sole_active_camera_3d(world);
  const glm::vec2 viewport = camera ? camera->computed.logical_viewport_size() : glm::vec2(0.0f);
  // A difference of up to 2 px on each axis is accepted. Without a camera, or with a larger gap,
  // head stays empty and the bars are hidden for this run.
  if (camera && std::abs(viewport.x - gw) <= 2.0f && std::abs(viewport.y - gh) <= 2.0f)
    for (auto [e, t] : world.query<const engine::GlobalTransform>(engine::With<player::Player>{}))
      head = engine::world_to_viewport(camera->computed, camera->transform, point_up(t, 200.0f));
  const float width = m->width(), height = ui::usable_height(*m, env);
  auto& logged = world.local<std::optional<std::pair<glm::vec2, glm::vec2>>>();
  if (mode && head) {
    // Distance is measured from the last logged point, not the last frame: a shift of 30,25 is
    // about 39 px and stays quiet, while slow drift is logged once it adds up to more than 40.
    if (!logged || glm::length(*head - logged->first) > 40.0f || logged->second != glm::vec2(gw, gh)) {
      ORV_LOG(info, "orv_client::touch_hud", "touch_hud: head bars at {:.0f},{:.0f} of a {:.0f}x{:.0f} screen ({:.0f}x{:.0f} window)",
              head->x, head->y, width, height, m->width(), m->height());
      logged = std::pair{*head, glm::vec2(gw, gh)};
    }
  } else if (!mode) {
    logged.reset();
  }
  set_shown(world, *bars, mode && head);
  if (head) {
    engine::Node n = *world.get<engine::Node>(*bars);
    // Half of the 60 px width centres the bars on the point. A head at 400,180 gives left 370 and
    // top 160, so the 13 px stack ends 7 px above it. Rounding keeps the edges on whole units.
    n.left = engine::Val::px(std::round(head->x - 30.0f));
    n.top = engine::Val::px(std::round(head->y - 20.0f));
    world.set_if_neq(*bars, n);
  }
  // Entities are gathered first and written afterwards, so no node changes while the query is
  // being walked. Every HeadFill in the world is refilled, whichever parent spawn_head_bars was
  // given.
  std::vector<std::pair<engine::Entity, bool>> fills;
  for (auto [e, f] : world.query<const HeadFill>()) fills.emplace_back(e, f.life);
  for (auto [e, life] : fills) {
    engine::Node n = *world.get<engine::Node>(e);
    n.width = engine::Val::percent(life ? touch::bar_percent(stats->life, stats->max_life) : touch::bar_percent(stats->mana, stats->max_mana));
    world.set_if_neq(e, n);
  }
  // The line needs only the mode, so it stays up when the head can't be projected.
  set_shown(world, *line, mode);
  const ui::Margins inset = ui::inset_offset(env);
  // Spans the width between the side insets, 3 px above the bottom one: width 800 with insets 40
  // and 20 gives left 40 and width 740, and height 360 with a bottom inset of 15 gives top 342.
  world.set_if_neq(*line, touch::absolute_node(inset.left, height - inset.bottom - 3.0f, width - inset.left - inset.right, 3.0f));
  std::vector<engine::Entity> xp_fills;
  for (auto [e] : world.query<>(engine::With<XpFill>{})) xp_fills.push_back(e);
  for (engine::Entity e : xp_fills) {
    engine::Node n = *world.get<engine::Node>(e);
    n.width = engine::Val::percent(touch::experience_percent(stats->level, stats->experience));
    world.set_if_neq(e, n);
  }
}

}  // namespace orv::touch_play
