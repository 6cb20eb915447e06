// Where the fan's key and the chat key sit, and the round faces drawn for them with the touch
// pictures: the fan's key shows its face's picture and lights up while the fan is open or armed.
#include "chat/covered_areas.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "fan/fan_systems.hpp"
#include "fan/log_target.hpp"
#include "hud_core/pet_panel_edge.hpp"
#include "safe/safe_area.hpp"
#include "touch/pictures.hpp"
#include "ui/window_env.hpp"

#include <algorithm>

namespace orv::fan {
namespace {

constexpr std::int32_t kKeyDepth = 60;
constexpr engine::Color kParchment = engine::Color::linear_rgba(0.925f, 0.851f, 0.675f, 1.0f);
constexpr engine::Color kLit = engine::Color::linear_rgba(1.0f, 0.886f, 0.627f, 1.0f);

engine::Node key_node(const Box& b) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(b.x0);
  n.top = engine::Val::px(b.y0);
  n.width = engine::Val::px(b.x1 - b.x0);
  n.height = engine::Val::px(b.y1 - b.y0);
  return n;
}

engine::Node glyph_node(const Box& b) {
  const float d = std::min(b.x1 - b.x0, b.y1 - b.y0), g = 0.56f * d;
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px((b.x1 - b.x0 - g) * 0.5f);
  n.top = engine::Val::px((b.y1 - b.y0 - g) * 0.5f);
  n.width = n.height = engine::Val::px(g);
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
      const engine::Entity e =
          commands.spawn(key_node(b), engine::Button{}, engine::GlobalZIndex{kKeyDepth}, FanHudKey{k}).id();
      engine::ImageNode none;
      none.color = engine::colors::transparent;
      commands.spawn(touch::image_node(std::min(b.x1 - b.x0, b.y1 - b.y0), 1.0f), none, FanHudKeyFace{k}, engine::ChildOf{e});
      commands.spawn(glyph_node(b), none, FanHudKeyGlyph{k}, engine::ChildOf{e});
    }
    return;
  }
  const Face& face = world.resource<Face>();
  std::vector<engine::Entity> pressed;
  for (auto [e, key, interaction] : world.query<const FanHudKey, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.push_back(e);
  for (auto [e, k] : keys) {
    world.set_if_neq(e, key_node(k == 0 ? in->fan_key : in->chat_key));
    if (std::find(pressed.begin(), pressed.end(), e) != pressed.end()) world.write(Press{k});
  }
  const auto* pictures = world.get_resource<touch::TouchPictures>();
  if (!pictures) return;
  const bool lit = face.lit;
  const std::string_view glyph = face.name.empty() ? std::string_view("more") : face.name;
  std::vector<std::pair<engine::Entity, std::uint8_t>> faces, glyphs;
  for (auto [e, f] : world.query<const FanHudKeyFace>()) faces.emplace_back(e, f.key);
  for (auto [e, g] : world.query<const FanHudKeyGlyph>()) glyphs.emplace_back(e, g.key);
  for (auto [e, k] : faces) {
    const Box& b = k == 0 ? in->fan_key : in->chat_key;
    world.set_if_neq(e, touch::image_node(std::min(b.x1 - b.x0, b.y1 - b.y0), 1.0f));
    world.set_if_neq(e, engine::ImageNode{touch::image_by_name(*pictures, k == 0 && lit ? "face_soft_lit" : "face_soft")});
  }
  for (auto [e, k] : glyphs) {
    world.set_if_neq(e, glyph_node(k == 0 ? in->fan_key : in->chat_key));
    engine::ImageNode img{touch::image_by_name(*pictures, k == 0 ? glyph : std::string_view("chat"))};
    img.color = k == 0 && lit ? kLit : kParchment;
    world.set_if_neq(e, img);
  }
}

}  // namespace orv::fan
