/*
 * Flattens a text node and its nested spans into one list of layout inputs, with a parallel list
 * of the entities they came from, and passes that to the cached text layout. Font sizes are
 * multiplied by the scale before layout, so the caret and hit-test queries at the end convert
 * between those scaled pixels and logical ones using the stored scale factor.
 */
#include "engine/ui/text.hpp"

#include "engine/text/caret.hpp"
#include "engine/ui/detail/text_spans.hpp"

#include <cmath>

namespace engine {

namespace ui_detail {

namespace {

text::TextSpanInput span_input(std::string_view s, const TextFont& font, float scale) {
  // Sizes that make no sense draw nothing rather than reaching the rasteriser.
  const float size = std::isfinite(font.font_size) && font.font_size > 0.0f ? std::min(font.font_size, 4096.0f) * scale : 0.0f;
  float line_height = font.line_height.value;
  if (font.line_height.kind == LineHeight::Kind::Px) {
    // The layout takes line height as a multiple of font size: 24 px on a 16 px font becomes 1.5.
    // Both values are unscaled, so the scale cancels out.
    line_height = font.font_size > 0.0f ? font.line_height.value / font.font_size : 1.0f;
  }
  if (!std::isfinite(line_height) || line_height < 0.0f) line_height = 1.2f;
  return {.text = s, .font = font.font, .size = size, .line_height = line_height, .weight = font.weight};
}

// Walks depth first, parent before children, so spans come out in reading order. A span without
// its own TextFont uses the one its nearest ancestor passed down. A child without TextSpan is
// skipped together with everything below it, and the depth limit bounds the recursion.
void gather_spans(const World& world, Entity parent, const TextFont& inherited, float scale, TextSource& out, int depth) {
  const Children* children = world.get<Children>(parent);
  if (!children || depth > 32) return;
  for (Entity child : *children) {
    const TextSpan* span = world.get<TextSpan>(child);
    if (!span) continue;
    const TextFont* own = world.get<TextFont>(child);
    const TextFont& font = own ? *own : inherited;
    out.spans.push_back(span_input(span->text, font, scale));
    out.span_entities.push_back(child);
    gather_spans(world, child, font, scale, out, depth + 1);
  }
}

}  // namespace

void gather_text(const World& world, Entity node, float scale, TextSource& out) {
  out.spans.clear();
  out.span_entities.clear();
  static const TextFont kDefaultFont{};
  const TextFont* font = world.get<TextFont>(node);
  const TextFont& root_font = font ? *font : kDefaultFont;
  const Text* text = world.get<Text>(node);
  // Pushed even when the node has no Text, so index 0 is the node itself and both lists stay the
  // same length.
  out.spans.push_back(span_input(text ? std::string_view(text->text) : std::string_view(), root_font, scale));
  out.span_entities.push_back(node);
  gather_spans(world, node, root_font, scale, out, 0);
  const TextLayout* layout = world.get<TextLayout>(node);
  const TextLayout settings = layout ? *layout : TextLayout{};
  switch (settings.justify) {
    case Justify::Left:
    case Justify::Start: out.justify = text::Justify::left; break;
    case Justify::Center: out.justify = text::Justify::centre; break;
    case Justify::Right:
    case Justify::End: out.justify = text::Justify::right; break;
    case Justify::Justified: out.justify = text::Justify::justified; break;
  }
  // Every mode other than NoWrap breaks at words.
  out.line_break = settings.linebreak == LineBreak::NoWrap ? text::LineBreak::none : text::LineBreak::word;
}

std::shared_ptr<const text::TextLayoutResult> lay_out_text(TextPipeline& pipeline, const TextSource& source,
                                                           float max_width) {
  // max_width must be in the same scaled pixels as the span sizes.
  const text::LayoutRequest request{.spans = source.spans,
                                    .max_width = max_width,
                                    .justify = source.justify,
                                    .line_break = source.line_break};
  return text::layout_cached(pipeline.cache, pipeline.fonts, pipeline.atlas, request);
}

}  // namespace ui_detail

// Gives nothing until the node has a layout with a positive scale factor, which is divided by
// below. At scale 2, a caret at x 30 is reported at 15.
std::optional<TextCaret> text_caret(const World& world, Entity node, std::size_t byte) {
  const TextLayoutInfo* info = world.get<TextLayoutInfo>(node);
  if (!info || !info->layout || info->scale_factor <= 0.0f) return std::nullopt;
  const text::CaretPosition caret = text::caret_position(*info->layout, byte);
  const float inv = 1.0f / info->scale_factor;
  return TextCaret{.position = {caret.x * inv, caret.top * inv},
                   .height = caret.height * inv,
                   .baseline = caret.baseline * inv,
                   .byte = caret.byte,
                   .line = caret.line};
}

std::optional<std::uint32_t> text_byte_at(const World& world, Entity node, glm::vec2 logical_point) {
  const TextLayoutInfo* info = world.get<TextLayoutInfo>(node);
  if (!info || !info->layout || info->scale_factor <= 0.0f) return std::nullopt;
  // The reverse conversion of text_caret: logical x 15 at scale 2 is looked up at 30.
  return text::byte_at_point(*info->layout, logical_point.x * info->scale_factor, logical_point.y * info->scale_factor);
}

}  // namespace engine
