/*
 * Scales canvas text widths to a font size and cuts texts by whole characters, not bytes, so a
 * multi-byte character is never split.
 */
#include "chatwin/desktop/text_fit.hpp"

#include "shell/utf8.hpp"

namespace orv::chatwin {

float width_at(std::string_view text, float size, canvas::WrapFont font) {
  return canvas::text_width(text, font) * size / 9.0f;
}

std::string fit_text_at(std::string_view text, float width, float size, canvas::WrapFont font) {
  std::u32string chars = shell::to_chars(text);
  // The sum is reduced by each dropped character's advance, which saves measuring the whole text
  // again on every step.
  std::uint32_t sum = canvas::advance_sum(chars, font);
  while (!chars.empty() && canvas::advance_width(sum) * size / 9.0f > width) {
    sum -= canvas::char_advance(chars.back(), font);
    chars.pop_back();
  }
  return shell::to_utf8(chars);
}

std::string fit_text(std::string_view text, float width) { return fit_text_at(text, width, 9.0f * 0.8f); }

float small_width(std::string_view text) { return canvas::text_width(text, canvas::WrapFont::Regular) * 0.8f; }

}  // namespace orv::chatwin
