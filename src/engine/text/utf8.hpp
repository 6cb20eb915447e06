#pragma once
// UTF-8 reading that never fails: a byte that does not start a well-formed sequence (overlong
// forms, surrogates, values past U+10FFFF, truncated sequences) reads as U+FFFD and is one byte
// long, so every byte offset stays meaningful in the original text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

struct Utf8Char {
  char32_t code;
  std::uint32_t length;  // bytes consumed, 1..4
};

// The character starting at `at` (at < text.size()).
Utf8Char decode_utf8(std::string_view text, std::size_t at);

// The start of the character that holds byte `at`, as decode_utf8 splits the text; the text's
// size when `at` is past the end.
std::size_t utf8_char_start(std::string_view text, std::size_t at);

// Number of characters (as decode_utf8 splits them) in text[from, to).
std::size_t utf8_char_count(std::string_view text, std::size_t from, std::size_t to);

}  // namespace engine::text
