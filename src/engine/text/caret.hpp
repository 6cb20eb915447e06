#pragma once
// Caret placement on a laid-out text: where a byte offset shows, and which offset a point hits.
// Offsets always land on character starts, never inside a multi-byte character.
#include "engine/text/layout.hpp"

#include <cstddef>
#include <cstdint>

namespace engine::text {

struct CaretPosition {
  std::uint32_t byte = 0;  // the offset, moved back to the start of its character
  std::uint32_t line = 0;
  float x = 0;
  float top = 0;  // the line's box, for drawing the caret bar
  float height = 0;
  float baseline = 0;
};

// At a wrap the offset shows at the start of the next line; past the end, at the end.
CaretPosition caret_position(const TextLayoutResult& layout, std::size_t byte);

// The character boundary nearest to (x, y): the line under y (the first or last line above or
// below the text), then the closest boundary on it; ties go to the earlier one.
std::uint32_t byte_at_point(const TextLayoutResult& layout, float x, float y);

}  // namespace engine::text
