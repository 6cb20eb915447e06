#pragma once
// Text on UI nodes. A node with `Text` shows its string followed by the strings of its `TextSpan`
// children (depth first; spans may have span children). A span without TextFont or TextColor takes
// the one of the nearest ancestor span or of the text node. Text is shaped at the target's physical
// size and re-shaped only when its string, font, layout or width changes; colours are applied
// when drawing, so fading a text costs no shaping.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "engine/text/atlas.hpp"
#include "engine/text/font_store.hpp"
#include "engine/text/layout.hpp"
#include "engine/text/layout_cache.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Text {
  std::string text;
  friend bool operator==(const Text&, const Text&) = default;
};

struct TextSpan {
  std::string text;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

struct LineHeight {
  enum class Kind : std::uint8_t { RelativeToFont, Px } kind = Kind::RelativeToFont;
  float value = 1.2f;
  static constexpr LineHeight relative(float multiple) { return {Kind::RelativeToFont, multiple}; }
  static constexpr LineHeight px(float pixels) { return {Kind::Px, pixels}; }
  friend bool operator==(const LineHeight&, const LineHeight&) = default;
};

struct TextFont {
  text::FontId font = text::kDefaultFont;  // FontId{} follows whatever font is the default
  float font_size = 20.0f;                 // logical pixels per em
  LineHeight line_height;
  std::uint16_t weight = 400;              // >= 600 is bold
  friend bool operator==(const TextFont&, const TextFont&) = default;
};

struct TextColor {
  Color color = colors::white;
  friend bool operator==(const TextColor&, const TextColor&) = default;
};

// Start and End are Left and Right (the interface's text runs left to right).
enum class Justify : std::uint8_t { Left, Center, Right, Justified, Start, End };
enum class LineBreak : std::uint8_t { WordBoundary, NoWrap };  // NoWrap: only explicit line breaks

struct TextLayout {
  Justify justify = Justify::Left;
  LineBreak linebreak = LineBreak::WordBoundary;
  friend bool operator==(const TextLayout&, const TextLayout&) = default;
};

// A copy of the glyphs drawn under the text, offset in logical pixels.
struct TextShadow {
  glm::vec2 offset{4.0f, 4.0f};
  Color color = Color{0.0f, 0.0f, 0.0f, 0.75f};
  friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

// What the layout made of a text node (kept by the UI; read it for caret work or sizes).
struct TextLayoutInfo {
  std::shared_ptr<const text::TextLayoutResult> layout;  // physical pixels from the content box's top-left
  std::vector<Entity> spans;  // the entity of each span in layout order; [0] is the text node
  float scale_factor = 1.0f;  // physical pixels per logical pixel it was shaped at
  glm::vec2 size{0.0f};       // physical
  friend bool operator==(const TextLayoutInfo&, const TextLayoutInfo&) = default;
};

template <>
struct RequiredComponents<Text> {
  static void add(World& world, Entity e) {
    if (!world.has<TextLayoutInfo>(e)) world.insert(e, TextLayoutInfo{});
  }
};

// Resource: the fonts, the glyph atlas the UI pass samples, and the layout cache.
struct TextPipeline {
  text::FontStore fonts;
  text::GlyphAtlas atlas = text::make_atlas();
  text::LayoutCache cache;
};

// Caret placement on a laid-out text node, in logical pixels from the node's content box.
struct TextCaret {
  glm::vec2 position{0.0f};  // top of the caret bar
  float height = 0.0f;
  float baseline = 0.0f;
  std::uint32_t byte = 0;    // the offset, moved back to the start of its character
  std::uint32_t line = 0;
};
// Byte offsets count in the concatenated text of the node and its spans. Nothing when the node has
// no layout yet.
std::optional<TextCaret> text_caret(const World& world, Entity node, std::size_t byte);
std::optional<std::uint32_t> text_byte_at(const World& world, Entity node, glm::vec2 logical_point);

}  // namespace engine
