#pragma once
// Unicode's own tables for the texts players type: the full lower case, whether a character is
// a letter or a digit, and whether it is alphabetic. From tools/unicode_tables.py.
#include <string>
#include <string_view>

namespace orv::shell {

// The text in full Unicode lower case (U+0130 becomes "i" and a combining dot); bytes that are
// not UTF-8 become U+FFFD.
std::string unicode_lower(std::string_view utf8);
char32_t lower_char(char32_t c);

// Alphabetic or numeric.
bool is_alphanumeric(char32_t c);

// Unicode's Alphabetic property: letters, letter numbers and the marks that belong to letters
// (vowel signs); no digits, punctuation, symbols or other combining marks.
bool is_alphabetic(char32_t c);

}  // namespace orv::shell
