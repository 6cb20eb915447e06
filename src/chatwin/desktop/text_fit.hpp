#pragma once
// Text widths as the chat window measures them: the built-in Helvetica advances, a width at font
// size S being the canvas width at 10 units to the em times S / 9; and texts cut from their end,
// one character at a time, until they fit.
#include "canvas/text_metrics.hpp"

#include <string>
#include <string_view>

namespace orv::chatwin {

// The text's width at font size `size`.
float width_at(std::string_view text, float size, canvas::WrapFont font = canvas::WrapFont::Regular);
// The text cut until its width at `size` is at most `width` (empty allowed).
std::string fit_text_at(std::string_view text, float width, float size,
                        canvas::WrapFont font = canvas::WrapFont::Regular);
// The desktop's small text: cut until 0.8 of its width fits.
std::string fit_text(std::string_view text, float width);
// The desktop's small text's width (0.8 of the regular width).
float small_width(std::string_view text);

}  // namespace orv::chatwin
