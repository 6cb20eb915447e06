#pragma once
// Text layout: spans of UTF-8 text with a font, size and colour in; positioned glyphs and lines
// out. Shaping is HarfBuzz's, per run of one span and one face; a character the span's font
// lacks is taken from the fallback font. Lines break greedily at word boundaries.
//
// Coordinates are pixels, x right and y down, from the top-left of the layout box. Byte offsets
// refer to `TextLayoutResult::text`, the concatenation of the spans' texts.
#include "engine/text/atlas.hpp"
#include "engine/text/font_store.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

enum class Justify : std::uint8_t { left, centre, right, justified };
enum class LineBreak : std::uint8_t { word, none };  // none: only explicit line breaks

struct TextSpanInput {
  std::string_view text;
  FontId font = kDefaultFont;
  float size = 16;          // pixels per em
  float line_height = 1.2f; // line advance as a multiple of `size`
  std::uint16_t weight = 400;  // >= 600 is bold
  Rgba colour{};
};

struct LayoutRequest {
  std::span<const TextSpanInput> spans;
  // Lines wrap at this width; alignment happens within it. Infinity: no limit, and alignment is
  // within the widest line.
  float max_width = std::numeric_limits<float>::infinity();
  Justify justify = Justify::left;
  LineBreak line_break = LineBreak::word;
};

struct LayoutGlyph {
  GlyphKey key;         // key.glyph == 0 with from_fallback false and no face: nothing to draw
  AtlasCell cell;       // filled by ensure_cells; w == 0: nothing to draw (spaces, empty glyphs)
  float x = 0, y = 0;   // top-left of the glyph's quad; valid once ensure_cells ran
  float origin_x = 0;   // pen position plus the shaper's offset, on the baseline
  float origin_y = 0;
  float pen_x = 0;      // where this glyph's advance starts on its line
  float advance = 0;
  std::uint32_t byte = 0;   // first byte of the glyph's cluster
  std::uint32_t span = 0;
  std::uint32_t line = 0;
  Rgba colour{};
  bool drawable = false;      // has ink to rasterise (not white space or a hidden character)
  bool from_fallback = false; // taken from the fallback font
};

struct LayoutLine {
  std::uint32_t byte_begin = 0, byte_end = 0;    // [begin, end), without the line terminator
  std::uint32_t glyph_begin = 0, glyph_end = 0;
  float x = 0;       // left edge after alignment
  float width = 0;   // advance width; white space hanging at a wrap is not counted
  float top = 0;
  float height = 0;
  float baseline = 0;
  bool ends_paragraph = true;  // false when the line was wrapped
};

struct TextLayoutResult {
  std::string text;
  std::vector<std::uint32_t> span_starts;  // byte where each span's text begins
  std::vector<LayoutGlyph> glyphs;
  std::vector<LayoutLine> lines;           // at least one
  float width = 0;      // widest line
  float height = 0;     // sum of line heights
  float box_width = 0;  // width the lines were aligned in
  std::uint64_t atlas_epoch = ~std::uint64_t{0};  // atlas epoch the cells belong to
  std::uint64_t font_revision = 0;                 // font store revision it was shaped with
  std::uint32_t page_mask = 0;                     // atlas pages the cells use (first 32)
};

// Shapes and breaks into lines; glyph cells stay empty until ensure_cells.
TextLayoutResult shape(const FontStore& store, const LayoutRequest& request);

// Looks up or rasterises every drawable glyph into the atlas and places its quad. Cheap when
// nothing changed since the last call (same atlas epoch). Call before drawing a held layout.
void ensure_cells(TextLayoutResult& layout, FontStore& store, GlyphAtlas& atlas);

// shape followed by ensure_cells.
TextLayoutResult shape(FontStore& store, GlyphAtlas& atlas, const LayoutRequest& request);

struct TextSize {
  float width = 0;
  float height = 0;
};
// Size of a text laid out without wrapping (explicit line breaks still count).
TextSize measure(const FontStore& store, std::string_view text, FontId font, float size,
                 std::uint16_t weight = 400);

}  // namespace engine::text
