#pragma once
// Drawing pieces of the phone layout, whose sizes are screen pixels times P canvas units: rounded
// boxes with a 1-pixel border, texts at a font size in pixels, and children of a clipping area
// placed in pixels.
#include "engine/ui/node.hpp"
#include "ui/painter.hpp"

#include <optional>
#include <string>

namespace orv::chatwin {

struct Box {
  engine::Color fill;
  std::optional<engine::Color> border;
  float radius = 0.0f;  // pixels; a large value rounds the ends fully
};
// A rounded box at the canvas rectangle; radii per corner (top-left, top-right, bottom-right,
// bottom-left) in pixels when given.
engine::Entity rounded(ui::Painter& p, ui::Rect rect, const Box& box, std::int32_t z,
                       std::optional<engine::BorderRadius> corners = std::nullopt);
// A text in the canvas rectangle at `size` pixels (P canvas units per pixel).
engine::Entity phone_text(ui::Painter& p, std::string text, ui::Rect rect, float size, float P, engine::Color colour,
                          engine::text::FontId font, std::int32_t z, ui::Justify justify = ui::Justify::Left);

// A child of `parent` placed in logical pixels from the parent's left and bottom edges.
engine::EntityCommands child_box(engine::Commands& cmd, engine::Entity parent, float left, float bottom, float w, float h);
engine::TextFont text_font(engine::text::FontId font, float size_px);
// Gives a text child of a canvas node its font at `size` pixels, with s canvas units a pixel and
// g the upright scale. The size is also kept in canvas units: the placement sets every text child
// of a canvas node that has none to the canvas text size.
void child_text_font(engine::EntityCommands& e, engine::text::FontId font, float size, float s, float g);

}  // namespace orv::chatwin
