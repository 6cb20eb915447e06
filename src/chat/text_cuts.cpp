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

std::string_view cut_at_boundary(std::string_view utf8, std::size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8;
  std::size_t end = max_bytes;
  while (end > 0 && !starts_character(utf8[end])) --end;
  return utf8.substr(0, end);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trim_leading_space(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trim_trailing_space(std::string_view text) {
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trim_space(std::string_view text) { return trim_trailing_space(trim_leading_space(text)); }

bool ascii_iequal(std::string_view a, std::string_view b) { return shell::equals_ascii_ignoring_case(a, b); }

bool ascii_istarts_with(std::string_view text, std::string_view prefix) {
  return shell::starts_with_ascii_ignoring_case(text, prefix);
}

std::string_view first_word(std::string_view text) {
  text = trim_leading_space(text);
  const auto end = std::find_if(text.begin(), text.end(), is_space);
  return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  for (;;) {
    text = trim_leading_space(text);
    if (text.empty()) return words;
    const std::string_view word = first_word(text);
    words.push_back(word);
    text.remove_prefix(word.size());
  }
}

}  // namespace orv::chat
