/*
 * Estimates a text's drawn width by adding up fixed character widths, and cuts a text from the end
 * until that estimate fits. Measuring works on decoded characters, while the result is cut from
 * the source bytes.
 */
#include "gm/fit_text.hpp"

#include "shell/utf8.hpp"

#include <array>
#include <cstdint>

namespace orv::gm {
namespace {

constexpr std::array<std::uint16_t, 95> kAdvanceWidths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // space ../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @..O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P.._
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `..o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,        // p..~
};
// Used for every character outside the table, accented letters among them.
constexpr std::uint16_t kOtherWidth = 556;

std::uint32_t advance(char32_t c) { return c >= 32 && c <= 126 ? kAdvanceWidths[c - 32] : kOtherWidth; }

float width_of(std::u32string_view chars) {
  std::uint32_t sum = 0;
  for (char32_t c : chars) sum += advance(c);
  // For "A" this is 667 * 10 / 1000 * 0.8 = 5.336.
  return static_cast<float>(sum) * 10.0f / 1000.0f * 0.8f;
}

}  // namespace

float estimated_text_width(std::string_view text) { return width_of(shell::to_chars(text)); }

std::string fit_text(std::string_view text, float max_width) {
  std::u32string chars = shell::to_chars(text);
  // Written as a negation so that a NaN limit returns the text whole.
  if (!(width_of(chars) > max_width)) return std::string(text);
  // With a limit of 6, "AB" (10.672) loses its B and "A" fits. A negative limit ends in an empty
  // string.
  while (!chars.empty()) {
    chars.pop_back();
    if (!(width_of(chars) > max_width)) break;
  }
  // Keep the original bytes of the prefix: count the characters kept and cut the source there.
  std::size_t keep = chars.size(), pos = 0;
  const std::u32string all = shell::to_chars(text);
  for (std::size_t i = 0; i < keep; ++i) {
    std::string one;
    shell::append_utf8(one, all[i]);
    // A replaced invalid byte stands for one source byte.
    pos += all[i] == U'\uFFFD' && text.substr(pos, 3) != "\xEF\xBF\xBD" ? 1 : one.size();
  }
  // These are source bytes, so an invalid byte inside the prefix stays as it was.
  return std::string(text.substr(0, pos));
}

}  // namespace orv::gm
