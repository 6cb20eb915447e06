/*
 * Cuts and counts chat text as views into the caller's bytes, so nothing is copied and a result
 * lives only as long as its source. The UTF-8 functions all rest on telling a character's first
 * byte from its continuation bytes.
 */
#include "chat/text_cuts.hpp"

#include "shell/text.hpp"

#include <algorithm>

namespace orv::chat {
namespace {

bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

}  // namespace

std::size_t char_count(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), starts_character));
}

std::size_t byte_after_chars(std::string_view utf8, std::size_t chars) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!starts_character(utf8[i])) continue;
    if (seen == chars) return i;
    ++seen;
  }
  return utf8.size();
}

// Since end starts below the size, utf8[end] is readable. For "a" plus a three-byte character and
// a limit of 2, byte 2 is a continuation, so end falls to 1 and "a" remains.
std::string_view cut_at_boundary(std::string_view utf8, std::size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8;
  std::size_t end = max_bytes;
  while (end > 0 && !starts_character(utf8[end])) --end;
  return utf8.substr(0, end);
}

std::string_view trim_leading_space(std::string_view text) {
  while (!text.empty() && shell::is_ascii_space(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trim_trailing_space(std::string_view text) {
  while (!text.empty() && shell::is_ascii_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view first_word(std::string_view text) {
  text = trim_leading_space(text);
  const auto end = std::find_if(text.begin(), text.end(), shell::is_ascii_space);
  return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

}  // namespace orv::chat
