/*
 * Builds a replacement for an icon out of plain nodes. icon_stand_in_look chooses colours and
 * label without touching the world, and draw_icon_stand_in queues the result as commands: the fill
 * goes on the icon itself, a bordered box becomes its child, and the number becomes the box's
 * child.
 */
#include "skills/icons/icon_stand_in.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

namespace orv::skills {

StandInLook icon_stand_in_look(std::uint16_t skill, bool greyed) {
  using engine::Color;
  if (greyed)
    return {Color::linear_rgba(0.03f, 0.03f, 0.03f, 1.0f), Color::linear_rgba(0.25f, 0.25f, 0.25f, 1.0f),
            Color::linear_rgba(0.35f, 0.35f, 0.35f, 1.0f), std::to_string(skill)};
  return {Color::linear_rgba(0.01f, 0.02f, 0.05f, 1.0f), Color::linear_rgba(0.80f, 0.62f, 0.25f, 1.0f),
          Color::linear_rgba(1.0f, 0.92f, 0.70f, 1.0f), std::to_string(skill)};
}

// A new box is spawned on each call, so an earlier one must be removed before drawing again on the
// same icon.
void draw_icon_stand_in(engine::Commands& commands, engine::Entity icon, std::uint16_t skill, bool greyed,
                        float text_size) {
  const StandInLook look = icon_stand_in_look(skill, greyed);
  // The white pixel tinted: a plain box under the frame.
  commands.entity(icon).insert(engine::ImageNode{.color = look.fill}, engine::BorderColor::all(look.frame));
  engine::Node frame;
  // Percent sizes let the box follow the icon's size, whatever the caller gave it.
  frame.width = engine::Val::percent(100);
  frame.height = engine::Val::percent(100);
  frame.border = engine::UiRect::all(engine::Val::px(1));
  frame.justify_content = engine::JustifyContent::Center;
  frame.align_items = engine::AlignItems::Center;
  const engine::Entity box =
      commands.spawn(frame, engine::BorderColor::all(look.frame), engine::ChildOf{icon}, IconStandIn{}).id();
  engine::Node label;
  // The full width gives the centred justification a line to centre in.
  label.width = engine::Val::percent(100);
  commands.spawn(label, engine::Text{look.label},
                 engine::TextFont{engine::text::kDefaultFont, text_size, engine::LineHeight::relative(1.0f), 400},
                 engine::TextColor{look.text}, engine::TextLayout{engine::Justify::Center, engine::LineBreak::WordBoundary},
                 canvas::CanvasText{text_size}, engine::ChildOf{box});
}

}  // namespace orv::skills
