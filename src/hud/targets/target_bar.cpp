/*
 * Each frame find_target picks at most one actor, the strip is shown or hidden accordingly, and
 * the actor's name, level, health and palette are gathered into a TargetLook that
 * style_target_nodes writes onto the existing nodes. Health is read from TargetHealth, which
 * track_target_health has brought up to date earlier in the same frame. Nodes are found by their
 * marker components, and values are compared before they are written, so an unchanged target costs
 * no changes.
 */
#include "hud/targets/target_bar.hpp"

#include "actors/actor.hpp"
#include "assets/content/monster_level.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/app.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_layout.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud/targets/target_health.hpp"
#include "i18n/text_table.hpp"
#include "player_core/hero_control.hpp"
#include "ui/window_env.hpp"
#include "upright_core/upright.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace orv::hud {
namespace {

using engine::Color;

// Only divides by 255, with no gamma step, so the palettes below are given as linear components:
// 51 becomes 0.2.
constexpr Color rgb255(int r, int g, int b) { return Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The colours of one look of the bar. The two instances below live as long as the program, which
// lets TargetLook hold a plain pointer to one.
struct TargetPalette {
  Color back;
  engine::BorderColor border;
  Color fill_top, fill_bottom, name;
};
const TargetPalette kMonsterPalette{rgb255(30, 6, 4),
                                    {rgb255(186, 64, 40), rgb255(40, 0, 0), rgb255(40, 0, 0), rgb255(28, 0, 0)},
                                    rgb255(150, 22, 12), rgb255(86, 0, 0), rgb255(255, 230, 200)};
const TargetPalette kPlayerPalette{rgb255(6, 12, 40),
                                   {rgb255(90, 150, 255), rgb255(8, 16, 50), rgb255(8, 16, 50), rgb255(4, 10, 36)},
                                   rgb255(40, 110, 230), rgb255(16, 48, 130), rgb255(200, 220, 255)};

// On maps 18 to 23 and 53 find_target gives nothing, so the strip stays hidden there. Before a
// TerrainMap exists the answer is false.
bool castle_map(const engine::World& world) {
  const auto* map = world.get_resource<orv::world::TerrainMap>();
  if (map == nullptr) return false;
  const std::uint16_t n = map->record.map;
  return (n >= 18 && n <= 23) || n == 53;
}

// The hovered entity wins outright. If it is not an actor, or is hidden, the result is nothing;
// the attack target is not tried in its place. A returned entity therefore has an Actor, which
// draw_target_bar relies on when it dereferences one.
std::optional<engine::Entity> find_target(engine::World& world) {
  if (castle_map(world)) return std::nullopt;
  std::optional<engine::Entity> found;
  if (const auto* hovered = world.get_resource<combat::Hovered>()) found = hovered->entity;
  if (!found) {
    std::optional<std::uint16_t> aim;
    for (auto [e, hero] : world.query<const player::Player>()) aim = hero.attack_target;
    // The attack target is an object index, not an entity, so it has to be looked up among the
    // actors and may be gone already.
    if (const auto* index = world.get_resource<actors::Actors>(); aim && index) found = index->find(*aim);
  }
  if (!found || world.get<actors::Actor>(*found) == nullptr) return std::nullopt;
  // An actor counts while it is drawn.
  if (const auto* seen = world.get<engine::Visibility>(*found); seen && *seen == engine::Visibility::Hidden) return std::nullopt;
  return found;
}

// The floor of 1 keeps thin parts from vanishing at small scales: 0.75 at scale 0.5 is 0.375,
// which rounds to 0 and is lifted to 1.
float whole_px(float v) { return std::max(std::round(v), 1.0f); }

engine::LinearGradient fill_gradient(const TargetPalette& p) {
  engine::LinearGradient g;
  g.angle = std::numbers::pi_v<float>;
  g.stops = {{p.fill_top, engine::Val::percent(0), 0.5f}, {p.fill_bottom, engine::Val::percent(100), 0.5f}};
  return g;
}

struct TargetLook {
  std::string text;
  float fill_percent = 100.0f;
  const TargetPalette* palette = &kMonsterPalette;
  TargetBarSizes sizes;
};

// Restyles every BarPart. The entities are gathered first so that the query is over before any
// component is written.
void style_target_nodes(engine::World& world, const TargetLook& look) {
  std::vector<engine::Entity> parts;
  for (auto [e] : world.query<>(engine::With<BarPart>{})) parts.push_back(e);
  for (const engine::Entity e : parts) {
    // A BackgroundGradient is the only thing that tells the fill from the box. A gradient put on
    // the box would make it be treated as a fill, and a fill must have a Node, since it is
    // dereferenced unchecked.
    if (world.get<engine::BackgroundGradient>(e)) {  // the fill
      engine::Node n = *world.get<engine::Node>(e);
      n.width = engine::Val::percent(look.fill_percent);
      world.set_if_neq(e, n);
      world.set_if_neq(e, engine::BackgroundGradient{{fill_gradient(*look.palette)}});
      continue;
    }
    const TargetBarSizes& s = look.sizes;  // the box
    if (const engine::Node* node = world.get<engine::Node>(e)) {
      engine::Node n = *node;
      n.padding = engine::UiRect::axes(engine::Val::px(s.pad_x), engine::Val::px(s.pad_y));
      n.border = engine::UiRect::all(engine::Val::px(s.border));
      n.min_width = engine::Val::px(s.min_width);
      world.set_if_neq(e, n);
    }
    world.set_if_neq(e, engine::BackgroundColor{look.palette->back});
    world.set_if_neq(e, look.palette->border);
    // Gathered before writing, so the Children pointer is no longer in use when the text
    // components change.
    std::vector<engine::Entity> texts;
    if (const auto* children = world.get<engine::Children>(e))
      for (const engine::Entity c : *children)
        if (world.has<engine::Text>(c)) texts.push_back(c);
    for (const engine::Entity t : texts) {
      if (world.get<engine::Text>(t)->text != look.text) world.set_if_neq(t, engine::Text{look.text});
      world.set_if_neq(t, engine::TextColor{look.palette->name});
      if (const auto* font = world.get<engine::TextFont>(t); font && font->font_size != s.font) {
        engine::TextFont sized = *font;
        sized.font_size = s.font;
        world.set_if_neq(t, sized);
      }
      // Starts from the present shadow, or a default one, and replaces only the offset, so the
      // other settings survive.
      engine::TextShadow shadow = world.get<engine::TextShadow>(t) ? *world.get<engine::TextShadow>(t) : engine::TextShadow{};
      shadow.offset = {s.shadow, s.shadow};
      world.set_if_neq(t, shadow);
    }
  }
}

// The strip's content: centred, or from the left in the narrow upright layout.
void place_target_strip(engine::World& world, engine::Entity strip, bool shown) {
  engine::Node n = *world.get<engine::Node>(strip);
  n.display = shown ? engine::Display::Flex : engine::Display::None;
  // Centring and zero padding are set anew each time, so leaving the narrow upright layout undoes
  // the left alignment below.
  n.justify_content = engine::JustifyContent::Center;
  n.padding.left = engine::Val::px(0.0f);
  if (upright::upright_on() && !upright::upright_wide()) {
    const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
    const std::optional<float> touch = small_touch_screen(world);
    const float k = touch ? *touch : fit.scale;
    // On a small touch screen the 48 / k term is a fixed 48 once multiplied by k, so it weighs
    // more at small scales. At k = 1 the width is 48 + 171 = 219; at k = 2 it is 24 + 171 = 195,
    // raised to 207.
    const float w = touch ? std::max(std::max(48.0f / k, 18.0f) + 171.0f, 207.0f) : 207.0f;
    n.justify_content = engine::JustifyContent::FlexStart;
    // The gap is the scaled width plus 8, less the canvas offset: k = 1, w = 219 and fit.x = 20
    // give 207. It is held at 0 when the offset is larger.
    n.padding.left = engine::Val::px(std::max(k * w + 8.0f - fit.x, 0.0f));
  }
  world.set_if_neq(strip, n);
}

// What the last log line told. It only limits logging and does not hold back the drawing.
struct TargetCache {
  std::optional<engine::Entity> target;
  std::optional<std::uint8_t> health;
  std::optional<std::uint16_t> level;
  bool operator==(const TargetCache&) const = default;
};

}  // namespace

std::string target_bar_text(std::string_view name, std::optional<std::uint16_t> level) {
  if (!level) return std::string(name);
  return i18n::fill_placeholders(i18n::tr("hud.name_lv_lv"), {{"name", name}, {"lv", *level}});
}

TargetBarSizes target_bar_sizes(float s) {
  // At scale 1.5 this gives paddings 6 and 3, border 2, minimum width 123, shadow 1 and font 15.
  // The font size is neither rounded nor raised to 1.
  return {whole_px(4 * s), whole_px(2 * s), whole_px(s), whole_px(82 * s), whole_px(0.75f * s), 10 * s};
}

void draw_target_bar(engine::World& world) {
  const std::optional<engine::Entity> target = find_target(world);
  std::optional<engine::Entity> strip;
  for (auto [e] : world.query<>(engine::With<TargetName>{})) strip = e;
  // Comes before the early return, so that losing the target hides the strip.
  if (strip) place_target_strip(world, *strip, target.has_value());
  if (!target) return;

  const actors::Actor& actor = *world.get<actors::Actor>(*target);
  std::optional<std::uint8_t> health;
  if (const auto* known = world.get_resource<TargetHealth>()) {
    // No entry means the health is not known, which is kept apart from a known 0.
    if (const auto it = known->health.find(actor.index); it != known->health.end()) health = it->second;
  }
  const bool look = actors::look_present(actor.look);
  const bool winged_class = actor.class_number == 700 || actor.class_number == 701;
  std::optional<std::uint16_t> level;
  // A monster with a look gets no level unless its class is 700 or 701. A table row with level 0
  // counts as having none.
  if (actor.kind == actors::ActorKind::Monster && (!look || winged_class))
    if (const auto row = assets::monster_level(actor.class_number); row && row->level != 0) level = row->level;

  TargetCache& cache = world.local<TargetCache>();
  const TargetCache now{target, health, level};
  // Logs once per change of target, health or level. The styling below still runs every frame,
  // because the scale and the name can change without touching these three.
  if (!(cache == now)) {
    const std::string level_text =
        level ? i18n::fill_placeholders(i18n::tr("hud.lv_lv"), {{"lv", *level}}) : std::string();
    const std::string health_text = health ? fmt::format("{}%", health_percent(*health)) : std::string("unknown");
    ORV_LOG(info, kLog, "hud: target bar {} {}{}", actor.name, health_text, level_text);
    cache = now;
  }

  TargetLook bar;
  bar.text = target_bar_text(actor.name, level);
  // 250 is a full bar, so 125 gives 50 percent. Unknown health is drawn as full.
  bar.fill_percent = health ? *health / 250.0f * 100.0f : 100.0f;
  // Blue depends on the look, not on the kind alone: an actor with a look is blue, except a
  // non-player of class 700 or 701, which stays red. An actor without a look is red.
  const bool player_palette = look && !(actor.kind != actors::ActorKind::Player && winged_class);
  bar.palette = player_palette ? &kPlayerPalette : &kMonsterPalette;
  const std::optional<float> touch = small_touch_screen(world);
  // The same choice of scale as in place_target_strip, so the box and its left gap grow together.
  bar.sizes = target_bar_sizes(touch ? *touch : ui::primary_canvas_fit(world).scale);
  style_target_nodes(world, bar);
}

void add_target_bar_systems(engine::App& app) {
  // Running after the health tracker lets a hit show on the bar in the frame it arrives.
  app.add_systems(engine::Update, draw_target_bar).after(track_target_health);
}

}  // namespace orv::hud
