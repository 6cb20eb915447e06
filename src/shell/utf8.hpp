#pragma once
// Characters of UTF-8 texts, for code that counts, measures or edits by character.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

// The characters of a UTF-8 text; each byte that does not start a valid sequence becomes one
// U+FFFD, so positions never fall inside a character.
std::u32string to_chars(std::string_view utf8);
std::string to_utf8(std::u32string_view chars);
void append_utf8(std::string& out, char32_t c);

// The text's first `count` characters (each byte that starts no valid sequence counts as one), so
// a cut never splits a character.
std::string_view first_chars(std::string_view utf8, std::size_t count);

// White space as Unicode defines it (the White_Space property).
bool is_white_space(char32_t c);

// The text without Unicode white space at either end.
std::string_view trim_white_space(std::string_view utf8);

// The byte length of the white-space character that starts at byte `at`; 0 when the character
// there is no white space (or `at` is past the end).
std::size_t white_space_length(std::string_view utf8, std::size_t at);

// The pieces of the text between runs of Unicode white space, empty pieces left out.
std::vector<std::string_view> white_space_words(std::string_view utf8);

}  // namespace orv::shell
