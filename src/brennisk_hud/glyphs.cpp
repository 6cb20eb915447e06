/*
 * Turns the clock's numbers into placed digits, draws each as one cell of the font image and
 * colours the nodes. draw_glyph attaches a Tint through the painter's commands, and apply_tints
 * copies it onto the image node.
 */
#include "brennisk_hud/glyphs.hpp"

#include "engine/ui/image_node.hpp"

#include <string>

namespace orv::brennisk_hud {
namespace {

void number(std::vector<ClockGlyph>& out, std::int64_t value, float centre) {
  // A negative value becomes 0, so no minus sign reaches the digit arithmetic.
  const std::string digits = std::to_string(value < 0 ? 0 : value);
  // For 45 on 580 the digits land at 566 and 575.8.
  float x = centre - 7.0f * static_cast<float>(digits.size());
  for (char c : digits) {
    out.push_back({c - '0', x});
    x += 9.8f;
  }
}

}  // namespace

std::vector<ClockGlyph> clock_glyphs(std::int32_t minutes, std::int32_t seconds) {
  std::vector<ClockGlyph> out;
  if (minutes <= 9) number(out, 0, 570.0f);
  number(out, minutes, 580.0f);
  if (seconds < 10) number(out, 0, 597.0f);
  number(out, seconds, 607.0f);
  return out;
}

void draw_glyph(ui::Painter& p, const ClockGlyph& g, engine::Color tint) {
  const float s = 16.0f * static_cast<float>(g.digit);
  if (auto node = p.image_part("FontTest.OZT", {g.x, 402.0f, 14.0f, 14.0f}, {s, 0.0f, s + 16.0f, 16.0f}, 3))
    p.commands.entity(*node).insert(Tint{tint});
}

void apply_tints(engine::World& world) {
  // Writes only on a difference, leaving images that already match untouched.
  for (auto [e, tint, image] : world.query<const Tint, engine::ImageNode>())
    if (image.color != tint.colour) image.color = tint.colour;
}

}  // namespace orv::brennisk_hud
