#pragma once
// Text measuring and wrapping without the font renderer: every character has a fixed advance
// from a built-in table, so layouts are cheap and the same on every machine. Widths are canvas
// units at 10 units to the em. Text is drawn with the real font; only the layout uses these.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::canvas {

enum class WrapFont : std::uint8_t { Regular = 0, Bold = 1 };

// Advance of one character in thousandths of an em.
std::uint16_t char_advance(char32_t c, WrapFont font);

// Sum of the advances (wrapping 32-bit sum) and the width it makes in canvas units. The UTF-8
// forms take each character's length from its lead byte (the text is the program's own) and
// allocate nothing.
std::uint32_t advance_sum(std::string_view utf8, WrapFont font);
std::uint32_t advance_sum(std::u32string_view chars, WrapFont font);
float advance_width(std::uint32_t sum);
float text_width(std::string_view utf8, WrapFont font);

// Lines that fit `width`: paragraphs at line feeds (each gives at least one line, maybe empty),
// words at Unicode white space joined by single spaces. A word wider than `width` stands alone;
// a line is too wide only when strictly wider than `width`.
std::vector<std::string> wrap_text(std::string_view text, WrapFont font, float width);

// As wrap_text, narrowed in steps of 4 units while the line count holds, so the lines come out
// even; a one-paragraph list "a, b, c" is broken after its commas when that needs no more lines
// and every line fits.
std::vector<std::string> wrap_text_balanced(std::string_view text, WrapFont font, float width);

// Packs unbreakable pieces into lines, joined by one space; no empty last line.
std::vector<std::string> wrap_to_width(std::span<const std::string> pieces, WrapFont font, float width);

}  // namespace orv::canvas
