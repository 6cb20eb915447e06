#pragma once
// Text helpers of the chat: counting and cutting UTF-8 texts by character (Unicode scalar values),
// white space at the ends, and the ASCII letter-case comparisons the commands use (the full Unicode
// lower case is shell::unicode_lower).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chat {

// Characters in the text (bytes that start a character).
std::size_t char_count(std::string_view utf8);
// The byte position after the first `chars` characters (the text's size when it has fewer).
std::size_t byte_after_chars(std::string_view utf8, std::size_t chars);
// The text cut to at most `max_bytes`, backing off to the start of a character.
std::string_view cut_at_boundary(std::string_view utf8, std::size_t max_bytes);

// ASCII white space: space, tab, line feed, vertical tab, form feed, carriage return.
bool is_space(char c);
std::string_view trim_leading_space(std::string_view text);
std::string_view trim_trailing_space(std::string_view text);
std::string_view trim_space(std::string_view text);

bool ascii_iequal(std::string_view a, std::string_view b);
bool ascii_istarts_with(std::string_view text, std::string_view prefix);

// The first white-space-separated word, and all of them in order.
std::string_view first_word(std::string_view text);
std::vector<std::string_view> split_words(std::string_view text);

}  // namespace orv::chat
