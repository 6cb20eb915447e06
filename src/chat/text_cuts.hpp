#pragma once
// Text helpers of the chat: counting and cutting UTF-8 texts by character (Unicode scalar values),
// white space at either end and the first word (the white space, words and letter-case rules are
// the shell's: shell/text.hpp for ASCII, shell/unicode.hpp for the full Unicode lower case).
#include <cstddef>
#include <string_view>

namespace orv::chat {

// Characters in the text (bytes that start a character).
std::size_t char_count(std::string_view utf8);
// The byte position after the first `chars` characters (the text's size when it has fewer).
std::size_t byte_after_chars(std::string_view utf8, std::size_t chars);
// The text cut to at most `max_bytes`, backing off to the start of a character.
std::string_view cut_at_boundary(std::string_view utf8, std::size_t max_bytes);

// The ends' ASCII white space (shell::is_ascii_space) off one side; both sides is shell::trim.
std::string_view trim_leading_space(std::string_view text);
std::string_view trim_trailing_space(std::string_view text);

// The first white-space-separated word (all of them in order: shell::words).
std::string_view first_word(std::string_view text);

}  // namespace orv::chat
