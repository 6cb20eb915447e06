/*
 * Builds the phone layout's nodes from pixel sizes. Boxes and texts go through the painter in
 * canvas rectangles that the caller has already multiplied by P, while child_box works in plain
 * pixels under a parent. The text helpers share text_font, so weight and line height agree.
 */
#include "chatwin/phone/phone_draw.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/text.hpp"

namespace orv::chatwin {

engine::Entity rounded(ui::Painter& p, ui::Rect rect, const Box& box, std::int32_t z, std::optional<engine::BorderRadius> corners) {
  const engine::Entity e = p.fill(rect, box.fill, z);
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  if (box.border) n.border = engine::UiRect::all(engine::Val::px(1.0f));
  auto cmd = p.commands.entity(e);
  // Given corners replace box.radius altogether.
  cmd.insert(n, corners.value_or(engine::BorderRadius::all(engine::Val::px(box.radius))));
  if (box.border) cmd.insert(engine::BorderColor::all(*box.border));
  return e;
}

engine::TextFont text_font(engine::text::FontId font, float size_px) {
  // Any font but the default is asked for at weight 700. Lines are 1.2 times the size: 20 pixels
  // gives 24.
  return engine::TextFont{font, size_px, engine::LineHeight::relative(1.2f), font == engine::text::kDefaultFont ? std::uint16_t{400} : std::uint16_t{700}};
}

void child_text_font(engine::EntityCommands& e, engine::text::FontId font, float size, float s, float g) {
  // With size 16, s 3 and g 2 the font is 8 pixels and the canvas size 48.
  e.insert(text_font(font, size / g), canvas::CanvasText{size * s});
}

engine::Entity phone_text(ui::Painter& p, std::string text, ui::Rect rect, float size, float P, engine::Color colour,
                          engine::text::FontId font, std::int32_t z, ui::Justify justify) {
  // Text never wraps, so the caller must shorten whatever could outgrow `rect`.
  return p.spawn_node(canvas::Virt::from_rect(rect.x, rect.y, rect.w, rect.h), z)
      .insert(engine::Text{std::move(text)}, text_font(font, size), engine::TextColor{colour},
              engine::TextLayout{ui::engine_justify(justify), engine::LineBreak::NoWrap}, canvas::CanvasText{size * P})
      .id();
}

engine::EntityCommands child_box(engine::Commands& cmd, engine::Entity parent, float left, float bottom, float w, float h) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(left);
  n.bottom = engine::Val::px(bottom);
  n.width = engine::Val::px(w);
  n.height = engine::Val::px(h);
  return cmd.spawn(n, engine::ChildOf{parent});
}

}  // namespace orv::chatwin
