#pragma once
// Turning a text node and its span children into a layout request.
#include "engine/core/world.hpp"
#include "engine/text/layout.hpp"
#include "engine/ui/text.hpp"

#include <limits>
#include <vector>

namespace engine::ui_detail {

struct TextSource {
  std::vector<text::TextSpanInput> spans;  // views into the Text/TextSpan strings: valid while the world is untouched
  std::vector<Entity> span_entities;
  text::Justify justify = text::Justify::left;
  text::LineBreak line_break = text::LineBreak::word;
};

// The node's spans at `scale` physical pixels per logical pixel. Colours are left at white: they
// are applied when drawing.
void gather_text(const World& world, Entity node, float scale, TextSource& out);

// A layout of the text for a content box `max_width` wide (infinity: unbounded).
std::shared_ptr<const text::TextLayoutResult> lay_out_text(TextPipeline& pipeline, const TextSource& source,
                                                           float max_width);

}  // namespace engine::ui_detail
