/*
 * Maps between byte offsets and caret positions by walking the character boundaries of one line.
 * caret_position picks the line by byte and stops the walk at the wanted offset; byte_at_point
 * picks the line by y and keeps the boundary closest to x. Both go through visit_stops, so they
 * agree on where a boundary lies.
 */
#include "engine/text/caret.hpp"

#include "engine/text/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace engine::text {

namespace {

struct Stop {
  std::uint32_t byte;
  float x;
};

// Every character boundary of a line with its x. A cluster of several characters (a ligature)
// shares its advance evenly among them.
template <typename Visit>
void visit_stops(const TextLayoutResult& layout, const LayoutLine& line, Visit&& visit) {
  const auto& glyphs = layout.glyphs;
  const std::uint32_t gb = line.glyph_begin;
  const std::uint32_t ge = line.glyph_end;
  const float end_x = ge > gb ? glyphs[ge - 1].pen_x + glyphs[ge - 1].advance : line.x;
  auto cluster_end = [&](std::uint32_t j) {
    std::uint32_t k = j;
    while (k < ge && glyphs[k].byte == glyphs[j].byte) ++k;
    return k;
  };
  // The walk only moves forward, so it needs the line's glyphs in rising byte order. A line
  // without glyphs puts its stops at line.x.
  std::uint32_t j = gb;
  std::uint32_t k = cluster_end(j);
  std::uint32_t b = line.byte_begin;
  while (true) {
    while (k < ge && glyphs[k].byte <= b) j = k, k = cluster_end(j);
    float x;
    if (j >= ge) {
      x = end_x;
    } else if (b <= glyphs[j].byte) {
      x = glyphs[j].pen_x;
    } else {
      const std::uint32_t c = glyphs[j].byte;
      const std::uint32_t next = k < ge ? glyphs[k].byte : line.byte_end;
      const float x0 = glyphs[j].pen_x;
      float x1 = x0;
      for (std::uint32_t g = j; g < k; ++g) x1 += glyphs[g].advance;
      if (b >= next) {
        x = x1;
      } else {
        // A ligature over bytes 3 to 6 with pen_x 20 and advance 18 holds three one-byte
        // characters: byte 4 falls at 20 + 18 * 1 / 3 = 26 and byte 5 at 32.
        const auto n = utf8_char_count(layout.text, c, next);
        const auto before = utf8_char_count(layout.text, c, b);
        x = n > 0 ? x0 + (x1 - x0) * static_cast<float>(before) / static_cast<float>(n) : x0;
      }
    }
    if (!visit(Stop{b, x})) return;
    if (b >= line.byte_end) return;
    b = std::min<std::uint32_t>(b + decode_utf8(layout.text, b).length, line.byte_end);
  }
}

std::size_t line_of_byte(const TextLayoutResult& layout, std::uint32_t byte) {
  const auto it = std::upper_bound(layout.lines.begin(), layout.lines.end(), byte,
                                   [](std::uint32_t b, const LayoutLine& line) { return b < line.byte_begin; });
  return it == layout.lines.begin() ? 0 : static_cast<std::size_t>(it - layout.lines.begin() - 1);
}

}  // namespace

CaretPosition caret_position(const TextLayoutResult& layout, std::size_t byte) {
  CaretPosition caret;
  if (layout.lines.empty()) return caret;
  const auto at = static_cast<std::uint32_t>(utf8_char_start(layout.text, std::min(byte, layout.text.size())));
  const std::size_t index = line_of_byte(layout, at);
  const LayoutLine& line = layout.lines[index];
  // An offset past this line's byte_end but before the next line's start shows at the end of this
  // line.
  const std::uint32_t clamped = std::clamp(at, line.byte_begin, line.byte_end);
  caret.byte = clamped;
  caret.line = static_cast<std::uint32_t>(index);
  caret.x = line.x;
  caret.top = line.top;
  caret.height = line.height;
  caret.baseline = line.baseline;
  visit_stops(layout, line, [&](const Stop& stop) {
    if (stop.byte < clamped) return true;
    caret.x = stop.x;
    return false;
  });
  return caret;
}

std::uint32_t byte_at_point(const TextLayoutResult& layout, float x, float y) {
  if (layout.lines.empty()) return 0;
  std::size_t index = layout.lines.size() - 1;
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    if (y < layout.lines[l].top + layout.lines[l].height) {
      index = l;
      break;
    }
  }
  const LayoutLine& line = layout.lines[index];
  // The end of a wrapped line is the next line's start, so it is not a place on this line.
  const bool end_is_here = line.ends_paragraph || line.byte_end == line.byte_begin;
  std::uint32_t best = line.byte_begin;
  float best_distance = INFINITY;
  visit_stops(layout, line, [&](const Stop& stop) {
    if (stop.byte == line.byte_end && !end_is_here && stop.byte != line.byte_begin) return false;
    const float distance = std::fabs(stop.x - x);
    // The strict comparison keeps the earlier stop: with stops at x 0 and 10, a point at 5 gives
    // the first.
    if (distance < best_distance) best = stop.byte, best_distance = distance;
    return true;
  });
  return best;
}

}  // namespace engine::text
