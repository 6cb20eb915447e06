#pragma once
// A minimal TrueType font made in memory: printable ASCII only, every glyph a box 0.6 em wide
// (advance 600 of 1000 units), ascender 800, descender -200. Anything else is missing, so the
// fallback font must supply it.
#include <cstdint>
#include <vector>

namespace text_test {

inline constexpr float kTinyAdvance = 0.6f;  // em

std::vector<std::uint8_t> make_tiny_font();

}  // namespace text_test
