/*
 * Builds and updates a label made of two entities, a framed box and a text child. spawn_mark_label
 * queues both hidden; set_mark_label later sizes and places the box and reaches the text through
 * the box's children. The width is estimated from the character count, not read back from a
 * layout.
 */
#include "pings/mark_label.hpp"

#include "engine/core/commands.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace orv::pings {

engine::Entity spawn_mark_label(engine::World& world, engine::Color border, canvas::Layer layer) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  // Hidden at first, since the label has neither place nor text until set_mark_label runs.
  node.display = engine::Display::None;
  border.a = 0.9f;
  const engine::Entity label =
      world.commands()
          .spawn(node, engine::BackgroundColor{engine::Color::srgba(0.04f, 0.03f, 0.02f, 0.82f)}, engine::BorderColor::all(border),
                 engine::GlobalZIndex{5}, canvas::InLayer{layer})
          .id();
  // This has to stay the box's first child: set_mark_label takes the text from index 0.
  world.commands().spawn(engine::Node{}, engine::Text{}, engine::TextFont{}, engine::TextColor{engine::colors::white},
                         engine::ChildOf{label});
  return label;
}

float mark_label_width(const std::string& text, float ui_scale) {
  const float inner = std::round(3.0f * ui_scale), border = std::round(std::max(1.0f * ui_scale, 1.0f));
  // Five characters at scale 1 give 5 * 5.6 + 2 * (3 + 1) = 36 pixels.
  return static_cast<float>(shell::to_chars(text).size()) * 5.6f * ui_scale + 2.0f * (inner + border);
}

void set_mark_label(engine::World& world, engine::Entity label, const std::string& text, float cx, float cy, bool shown,
                    float ui_scale, float window_w, float window_h) {
  const engine::Node* old = world.get<engine::Node>(label);
  // Without a Node on the label there is nothing to update, so the call has no effect.
  if (!old) return;
  engine::Node node = *old;
  node.display = shown ? engine::Display::Flex : engine::Display::None;
  if (shown) {
    const float inner = std::round(3.0f * ui_scale), border = std::round(std::max(1.0f * ui_scale, 1.0f));
    const float w = mark_label_width(text, ui_scale), h = 12.0f * ui_scale + 2.0f * (inner + border);
    // The top left corner is clamped, not the centre. The inner max keeps the upper bound from
    // going below 0 when the label is wider than the window, as std::clamp needs low <= high; such
    // a label starts at the left edge.
    node.left = engine::Val::px(std::round(std::clamp(cx - w / 2.0f, 0.0f, std::max(window_w - w, 0.0f))));
    node.top = engine::Val::px(std::round(std::clamp(cy - h / 2.0f, 0.0f, std::max(window_h - h, 0.0f))));
    node.padding = engine::UiRect::all(engine::Val::px(inner));
    node.border = engine::UiRect::all(engine::Val::px(border));
  }
  world.set_if_neq(label, node);
  if (const auto* children = world.get<engine::Children>(label); children && !children->empty()) {
    const engine::Entity t = (*children)[0];
    if (const auto* now = world.get<engine::Text>(t); now && now->text != text) world.get_mut<engine::Text>(t)->text = text;
    if (const auto* font = world.get<engine::TextFont>(t); font && font->font_size != 10.0f * ui_scale)
      world.get_mut<engine::TextFont>(t)->font_size = 10.0f * ui_scale;
  }
}

}  // namespace orv::pings
