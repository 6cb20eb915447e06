#pragma once
// Cutting a text to a width on the 640x480 canvas without asking the font renderer: the widths
// of a Helvetica-like face at the console's size and text scale.
#include <string>
#include <string_view>

namespace orv::gm {

float estimated_text_width(std::string_view text);
// The text itself, or its longest prefix (on a character boundary) that fits.
std::string fit_text(std::string_view text, float max_width);

}  // namespace orv::gm
