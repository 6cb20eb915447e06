/*
 * Each helper draws through the painter, then inserts one more component on the entity it got
 * back, a font scale or a rotation, and returns that entity.
 */
#include "chatwin/desktop/draw_helpers.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/node.hpp"

#include <numbers>

namespace orv::chatwin {

engine::Entity small_text(ui::Painter& p, std::string text, ui::At at, engine::Color colour, std::int32_t z,
                          ui::Justify justify) {
  const engine::Entity e = p.plain_text(std::move(text), at, colour, justify, z);
  p.commands.entity(e).insert(canvas::FontScale{0.8f});
  return e;
}

engine::Entity turned_bar(ui::Painter& p, float cx, float cy, float length, float thickness, float degrees,
                          engine::Color colour, std::int32_t z) {
  // The fill takes a top-left corner, so the centre moves back by half of each side: cx 120 with
  // length 4 starts at 118.
  const engine::Entity e = p.fill({cx - length / 2.0f, cy - thickness / 2.0f, length, thickness}, colour, z);
  engine::UiTransform turn;
  turn.rotation = degrees * std::numbers::pi_v<float> / 180.0f;
  p.commands.entity(e).insert(turn);
  return e;
}

}  // namespace orv::chatwin
