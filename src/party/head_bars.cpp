/*
 * Keeps one small tree of interface nodes per party member and holds it over that member's
 * character on screen. Each call first compares the names on the bars with the names in the party;
 * on a difference it rebuilds all bars and stops. Otherwise it projects each character's position,
 * hides bars without a screen position, and refreshes place, tip and steps of the rest. Nodes are
 * written only when a value differs.
 */
#include "party/head_bars.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "party/components.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "ui/components.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::party {
namespace {

// The size of a bar before scaling. Parts are percentages of it, so a new scale only has to resize
// the root.
constexpr float kBarW = 43.0f, kBarH = 6.0f;

// Takes units of the 43 x 6 bar: left 2 becomes 4.65 %, top 2 becomes 33.3 %. Values may lie
// outside, as the tip's top of -6 does (-100 %).
engine::Node part(float l, float t, float w, float h) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::percent(l / kBarW * 100.0f);
  n.top = engine::Val::percent(t / kBarH * 100.0f);
  n.width = engine::Val::percent(w / kBarW * 100.0f);
  n.height = engine::Val::percent(h / kBarH * 100.0f);
  return n;
}

// The root starts undisplayed because it has no place until a later party_head_bars call gives it
// one.
void spawn_head_bar(engine::World& world, const std::string& name) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.display = engine::Display::None;
  // The bar and its parts are set to ignore picking, so party_head_bars works out the hover from
  // the pointer position.
  const engine::Entity root = world.spawn(n, Bar{name}, ui::Part{"party_bars"}, engine::GlobalZIndex{1},
                                          engine::FocusPolicy::Pass, engine::Pickable::ignore());
  const auto child = [&](engine::Node node, auto&&... extra) {
    return world.spawn(std::move(node), engine::ChildOf{root}, ui::Part{"party_bars"}, engine::FocusPolicy::Pass,
                       engine::Pickable::ignore(), std::forward<decltype(extra)>(extra)...);
  };
  engine::TextFont font;
  font.font_size = 9.0f;
  child(part(0, -6, 60, 6), BarTip{}, engine::Text{}, font, engine::TextColor{engine::Color::linear_rgba(1, 0.902f, 0.824f, 1)},
        engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap}, engine::Visibility::Hidden);
  child(part(1, 1, 42, 5), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.502f)});
  child(part(0, 0, 42, 5), engine::BackgroundColor{engine::Color::linear_rgba(0.2f, 0, 0, 1)});
  child(part(2, 2, 38, 1), engine::BackgroundColor{engine::Color::linear_rgba(0.196f, 0.039f, 0, 1)});
  // Steps are 3 wide and 4 apart, so the last one runs from 38 to 41, inside the 42 wide
  // background. They stay hidden until the life is applied.
  for (std::uint8_t k = 0; k < 10; ++k)
    child(part(2.0f + 4.0f * k, 2, 3, 2), Seg{k}, engine::BackgroundColor{engine::Color::linear_rgba(0.98f, 0.039f, 0, 1)},
          engine::Visibility::Hidden);
}

// Inserts the component when it is absent or differs; T needs an equality operator.
template <class T>
void set_if_changed(engine::World& world, engine::Entity e, const T& want) {
  if (const T* held = world.get<T>(e); held && *held == want) return;
  world.insert(e, want);
}

}  // namespace

void party_head_bars(engine::World& world) {
  const auto* party_res = world.get_resource<Party>();
  if (!party_res) return;
  // A copy, so that spawning and despawning below cannot disturb the list being walked.
  const Party party = *party_res;
  std::vector<std::string> want;
  for (const PartyMember& m : party.members) want.push_back(m.name);
  std::vector<std::pair<engine::Entity, std::string>> bars;
  for (auto [e, bar] : world.query<const Bar>()) bars.emplace_back(e, bar.name);
  std::vector<std::string> have;
  for (const auto& [e, name] : bars) have.push_back(name);
  // Sorted, so a mere change of member order does not rebuild the bars, while a repeated name
  // still needs as many bars as members.
  std::ranges::sort(want);
  std::ranges::sort(have);
  if (want != have) {
    for (const auto& [e, name] : bars) world.despawn(e);
    for (const PartyMember& m : party.members) spawn_head_bar(world, m.name);
    // The entities in bars are gone now and must not be used below; the new ones are placed by a
    // later call.
    return;
  }

  const std::optional<engine::ActiveCamera3d> camera = engine::sole_active_camera_3d(world);
  // Without a camera the bars keep their last place and state.
  if (!camera) return;
  const float s = ui::primary_canvas_fit(world).scale;
  // Divided by the window's scale factor to compare with the projected point: 600 physical pixels
  // at factor 2 are 300. Empty without a pointer, which means no hover.
  std::optional<glm::vec2> pointer;
  if (const auto window = ui::primary_window_metrics(world); window && window->pointer_physical)
    pointer = glm::vec2(window->pointer_physical->x, window->pointer_physical->y) / window->scale_factor;
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::string hero = stats ? stats->name : std::string();
  std::optional<engine::Entity> hero_entity;
  for (auto [e, p] : world.query<const player::Player>()) hero_entity = e;
  const auto* overhead = world.get_resource<canvas::Overhead>();

  for (const auto& [root, name] : bars) {
    const auto member = std::ranges::find(party.members, name, &PartyMember::name);
    if (member == party.members.end()) continue;
    std::optional<engine::Entity> character;
    // The hero is found by its Player component, the others by name among the player actors. A
    // dying actor does not count, so its bar is hidden.
    if (name == hero) character = hero_entity;
    else
      for (auto [e, a] : world.query<const actors::Actor>())
        if (a.kind == actors::ActorKind::Player && !a.dying && a.name == name) character = e;
    const auto* at = character ? world.get<engine::GlobalTransform>(*character) : nullptr;
    // Stays empty when the member has no character or transform, or when the point 220 units above
    // it cannot be projected; the bar is then hidden.
    std::optional<glm::vec2> screen;
    if (at)
      screen = engine::world_to_viewport(camera->computed, camera->transform, at->translation() + glm::vec3(0, 220, 0));
    const engine::Node& held = *world.get<engine::Node>(root);
    if (!screen) {
      if (held.display != engine::Display::None) world.get_mut<engine::Node>(root)->display = engine::Display::None;
      continue;
    }
    float y = screen->y;
    // Smaller y is higher. With other overhead content starting at 300 and a scale of 1, the bar
    // moves up to 292 and, being 6 high, ends 2 above it. The character is known to be set here,
    // since screen is.
    if (overhead)
      if (const auto it = overhead->top_by_anchor.find(*character); it != overhead->top_by_anchor.end())
        y = std::min(y, it->second - 8.0f * s);
    // Whole pixels keep tiny movements from rewriting the node. At scale 1 a point at x 500 puts
    // the left edge at 481.
    const engine::Val l = engine::Val::px(std::round(screen->x - 19.0f * s)), t = engine::Val::px(std::round(y)),
                      w = engine::Val::px(kBarW * s), h = engine::Val::px(kBarH * s);
    if (held.left != l || held.top != t || held.width != w || held.height != h || held.display != engine::Display::Flex) {
      engine::Node& node = *world.get_mut<engine::Node>(root);
      node.left = l;
      node.top = t;
      node.width = w;
      node.height = h;
      node.display = engine::Display::Flex;
    }
    // The hover area is 38 x 8 units around the unrounded point: at scale 1 with x 500 and y 292,
    // it covers 481 up to 519 and 290 up to 298, the upper ends excluded.
    const bool hovered = pointer && screen->x - 19.0f * s <= pointer->x && pointer->x < screen->x + 19.0f * s &&
                         y - 2.0f * s <= pointer->y && pointer->y < y + 6.0f * s;
    const auto* children = world.get<engine::Children>(root);
    if (!children) continue;
    // Copied because the loop inserts components into the world while it walks the children.
    const std::vector<engine::Entity> kids = children->entities;
    for (engine::Entity c : kids) {
      if (world.has<BarTip>(c)) {
        set_if_changed(world, c, hovered ? engine::Visibility::Inherited : engine::Visibility::Hidden);
        // Starts from the font in place so that only the size changes with the scale.
        engine::TextFont font = *world.get<engine::TextFont>(c);
        font.font_size = 9.0f * s;
        set_if_changed(world, c, font);
        set_if_changed(world, c,
                       engine::Text{i18n::fill_placeholders(i18n::tr("party.hp_step_0"), {{"step", member->hp_tenths}})});
      } else if (const auto* seg = world.get<Seg>(c)) {
        // Steps count from 0, so 7 tenths show steps 0 to 6 and 0 tenths show none.
        set_if_changed(world, c, seg->step < member->hp_tenths ? engine::Visibility::Inherited : engine::Visibility::Hidden);
      }
    }
  }
}

}  // namespace orv::party
