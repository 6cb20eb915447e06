// Where the fan's key and the chat key sit, and the stand-ins drawn for them until the phone HUD
// draws them.
#include "chat/covered_areas.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "fan/fan_systems.hpp"
#include "fan/log_target.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "safe/safe_area.hpp"
#include "ui/window_env.hpp"

#include <algorithm>

namespace orv::fan {
namespace {

constexpr std::int32_t kKeyDepth = 60;

constexpr engine::Color kKeyFace = engine::Color::linear_rgba(0.03f, 0.025f, 0.02f, 0.85f);
constexpr engine::Color kKeyRim = engine::Color::linear_rgba(0.55f, 0.42f, 0.2f, 1.0f);
constexpr engine::Color kKeyRimLit = engine::Color::linear_rgba(1.0f, 0.8f, 0.3f, 1.0f);

engine::Node key_node(const Box& b) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(b.x0);
  n.top = engine::Val::px(b.y0);
  n.width = engine::Val::px(b.x1 - b.x0);
  n.height = engine::Val::px(b.y1 - b.y0);
  n.border = engine::UiRect::all(engine::Val::px(2.0f));
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  return n;
}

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
  in.insets = {env.safe.left, env.safe.top, env.safe.right, std::max(env.safe.bottom, safe::keyboard_height())};
  in.column = ui::phone_layout(*m, env);
  return in;
}

void draw_fan_keys(engine::World& world) {
  const std::optional<LayoutInputs> in = layout_inputs(world);
  if (!in) return;
  std::vector<std::pair<engine::Entity, std::uint8_t>> keys;
  for (auto [e, key] : world.query<const FanHudKey>()) keys.emplace_back(e, key.key);
  auto commands = world.commands();
  if (keys.empty()) {
    for (std::uint8_t k : {std::uint8_t{0}, std::uint8_t{1}}) {
      const Box& b = k == 0 ? in->fan_key : in->chat_key;
      const engine::Entity e = commands
                                   .spawn(key_node(b), engine::BackgroundColor{kKeyFace}, engine::BorderColor::all(kKeyRim),
                                          engine::BorderRadius::max(), engine::Button{}, engine::GlobalZIndex{kKeyDepth},
                                          FanHudKey{k})
                                   .id();
      commands.spawn(engine::Node{}, engine::Text{k == 0 ? "more" : "chat"}, engine::TextFont{{}, 12.0f, {}, 600},
                     engine::TextColor{engine::colors::white}, FanHudKeyText{k}, engine::ChildOf{e});
    }
    return;
  }
  const Face& face = world.resource<Face>();
  const std::string_view name = face.name.empty() ? std::string_view("more") : face.name;
  std::vector<engine::Entity> pressed;
  for (auto [e, key, interaction] : world.query<const FanHudKey, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.push_back(e);
  for (auto [e, k] : keys) {
    const Box& b = k == 0 ? in->fan_key : in->chat_key;
    world.set_if_neq(e, key_node(b));
    world.set_if_neq(e, engine::BorderColor::all(k == 0 && face.lit ? kKeyRimLit : kKeyRim));
    if (std::find(pressed.begin(), pressed.end(), e) != pressed.end()) world.write(Press{k});
  }
  std::vector<engine::Entity> stale;
  for (auto [e, key, text] : world.query<const FanHudKeyText, const engine::Text>())
    if (key.key == 0 && text.text != name) stale.push_back(e);
  for (engine::Entity e : stale) world.get_mut<engine::Text>(e)->text = std::string(name);
}

}  // namespace orv::fan
